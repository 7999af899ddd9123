// The main program's body: prepares the shared services, runs the frame, tears them down.
#pragma once

// Runs on the program's first thread; returns once the frame has closed.
void ProgramMain();

// Switches full-window dragging on again when the program switched it off (idempotent); run at
// the normal end and on the way out after a halt.
void restoreFullWindowDrag();
