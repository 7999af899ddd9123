// Where the end of the session comes from on this desktop: the session manager's commit-data
// request (the query) and its quit request (the end), and SIGTERM or SIGHUP sent to the program
// (both at once). Each is handed to the runtime's session notices, which the frame hook serves.
#pragma once

// Starts listening; idempotent. Stopping leaves the signals' dispositions as they were before.
void startSessionSource();
void stopSessionSource();

// The answer the frame gave to the last end-of-session query (1: the session may end).
int lastSessionQueryAnswer();
void setLastSessionQueryAnswer(int answer);
