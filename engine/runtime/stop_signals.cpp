#include "engine/runtime/stop_signals.h"

#include <csignal>

namespace engine {
namespace {

volatile std::sig_atomic_t g_stop = 0;

// A second signal means the run is stuck: end at once.
void OnStopSignal(int signal) {
    if (g_stop) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    g_stop = 1;
}

}  // namespace

void InstallStopSignals() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no restart: a blocking read of the control input returns
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool StopSignalReceived() { return g_stop != 0; }
void ClearStopSignal() { g_stop = 0; }

}  // namespace engine
