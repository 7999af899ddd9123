// The A4 build, dolvan-i: its picture and name (its report settings stand beside them).
#include "taskmgr/variant/Variant.h"

const char* const StartUpPictureName = "about32i.gif";
const char* const ProgramBuildName = "dolvan-i";
