// The debug log: a line to standard error and a `log` trace event with the exact text.
#pragma once

#include <string>

namespace engine::Log {

enum class Level { Info, Warning, Error };

void Info(const std::string& text);
void Warning(const std::string& text);
void Error(const std::string& text);
void Write(Level level, const std::string& text);
// Lines below this level are not printed to standard error (they are still traced).
void SetConsoleLevel(Level level);

}  // namespace engine::Log
