// What a step of a window procedure answers: go on, skip the rest of this event, end the loop.
#pragma once

namespace dlv {

enum class Reply {
    GoOn = 0,  // the rest of the handling runs
    Cycle = 1, // skip the rest of this event; wait for the next one
    Break = 2, // end the window's loop (the window closes)
};

// Requests handed to update procedures, and their responses.
enum Request : int {
    RequestNone = 0,
    InsertRecord = 1,
    ChangeRecord = 2,
    DeleteRecord = 3,
    SelectRecord = 4,
    ViewRecord = 6,
};

enum Response : int {
    ResponseNone = 0,
    RequestCompleted = 1,
    RequestCancelled = 2,
};

} // namespace dlv
