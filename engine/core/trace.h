// The trace: one JSON line per event, with game time `t`, frame `f` and the event kind `ev`.
// Modules add their own events through Trace::Emit; nothing is built when no sink is open.
#pragma once

#include "engine/base/status.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace engine::Trace {

bool Enabled();
// Open a sink: a file path, or "-" for standard error.
Status Open(const std::string& path);
// A sink of our own (tests collect events in memory this way). Pass nullptr to remove it.
void SetListener(std::function<void(const nlohmann::json&)> listener);
void Close();
// Writes {"t":..,"f":..,"ev":ev, ...fields}. fields must be an object or null.
void Emit(const char* ev, nlohmann::json fields = nullptr);

}  // namespace engine::Trace
