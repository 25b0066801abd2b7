// The commands that drive the run itself: `advance SECONDS` (control only: run that many frames,
// then answer) and `quit`.
#pragma once

namespace engine {

void RegisterRunCommands();

}  // namespace engine
