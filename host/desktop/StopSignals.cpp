#include "StopSignals.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t received = 0;

// Only what is safe inside a signal handler: one store. The first signal is the one reported.
extern "C" void noteStopSignal(int signal) {
    if (received == 0) received = signal;
}

} // namespace

void catchStopSignals() {
    struct sigaction action {};
    action.sa_handler = noteStopSignal;
    sigemptyset(&action.sa_mask);
    // Reads and writes in progress carry on rather than fail with EINTR.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int stopSignal() { return received; }

const char* stopSignalName(int signal) {
    return signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "a signal";
}

int stopExitStatus(int signal) { return 128 + signal; }
