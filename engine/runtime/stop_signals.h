// Ctrl-C (SIGINT) and SIGTERM end the run like a quit: the frame in progress finishes, the quit
// event is written and the shutdown steps (storage flush) run.
#pragma once

namespace engine {

void InstallStopSignals();
bool StopSignalReceived();
void ClearStopSignal();  // tests

}  // namespace engine
