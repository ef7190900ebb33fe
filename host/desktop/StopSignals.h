#pragma once

// SIGINT and SIGTERM ask the program to stop at the end of the frame it is in. The handler only
// notes which signal came; the main loop reads that once a frame. A handler goes back to the
// default action once it has fired, so the same signal again ends a frame that never finishes.
void catchStopSignals();

// The signal that asked to stop, 0 while none did.
int stopSignal();

// "SIGINT" or "SIGTERM".
const char* stopSignalName(int signal);

// What a shell reports for a program a signal ended: 128 and the signal's number.
int stopExitStatus(int signal);
