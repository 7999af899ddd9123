// What the two builds of the main program differ by, besides their reports: each build links
// one variant unit (VariantA4.cpp for dolvan-i, VariantLetter.cpp for dolvan) that defines these.
#pragma once

// The start-up and About picture built into the program.
extern const char* const StartUpPictureName;
// The program's own name, as the Letter and A4 builds call themselves.
extern const char* const ProgramBuildName;
