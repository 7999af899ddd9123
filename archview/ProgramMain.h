// The archive viewer's start-up and close-down order around its frame.
#pragma once

void ProgramMain();
// Switches full-window dragging back on when the program switched it off (idempotent).
void restoreFullWindowDrag();
