// Giving the other logical threads (and the window system's paints) one turn from inside a long
// piece of work that has no event loop of its own.
#pragma once

namespace dlv {

// Returns once the events queued so far have been handled and every ready thread has run.
// Outside a logical thread it returns at once.
void letOthersRun();

} // namespace dlv
