/*
 * Sends each message two ways: Write prints it to standard error if its level reaches
 * g_consoleLevel, and passes it to Trace whatever the level.
 */
#include "engine/core/log.h"

#include "engine/core/trace.h"

#include <cstdio>

namespace engine::Log {
namespace {

// Shared by all callers; Info stays off the console until SetConsoleLevel lowers this.
Level g_consoleLevel = Level::Warning;

const char* Name(Level level) {
    switch (level) {
        case Level::Info: return "info";
        case Level::Warning: return "warning";
        case Level::Error: return "error";
    }
    return "info";
}

}  // namespace

void SetConsoleLevel(Level level) { g_consoleLevel = level; }

void Write(Level level, const std::string& text) {
    // Relies on Level being declared from least to most severe.
    if (level >= g_consoleLevel) std::fprintf(stderr, "[%s] %s\n", Name(level), text.c_str());
    Trace::Emit("log", {{"level", Name(level)}, {"text", text}});
}

void Info(const std::string& text) { Write(Level::Info, text); }
void Warning(const std::string& text) { Write(Level::Warning, text); }
void Error(const std::string& text) { Write(Level::Error, text); }

}  // namespace engine::Log
