/*
 * Sends each event to up to two sinks, a stdio stream and an in-process listener, both held in
 * file-level state. Open closes the previous stream first, so a failed open leaves no stream;
 * Close leaves the listener in place.
 */
#include "engine/core/trace.h"

#include "engine/core/time.h"

#include <cstdio>

namespace engine::Trace {
namespace {

FILE* g_file = nullptr;
bool g_ownsFile = false;
std::function<void(const nlohmann::json&)> g_listener;

}  // namespace

bool Enabled() { return g_file != nullptr || static_cast<bool>(g_listener); }

Status Open(const std::string& path) {
    Close();
    if (path == "-") {
        g_file = stderr;
        return Status::Ok();
    }
    g_file = std::fopen(path.c_str(), "w");
    if (!g_file) return Status::Error("cannot open trace file " + path);
    g_ownsFile = true;
    return Status::Ok();
}

void SetListener(std::function<void(const nlohmann::json&)> listener) { g_listener = std::move(listener); }

void Close() {
    if (g_file && g_ownsFile) std::fclose(g_file);
    g_file = nullptr;
    g_ownsFile = false;
}

void Emit(const char* ev, nlohmann::json fields) {
    if (!Enabled()) return;
    nlohmann::json line = {{"t", Time::timeAsDouble()}, {"f", Time::frameCount()}, {"ev", ev}};
    if (fields.is_object()) {
        // Copied after the three standard keys, so a field named t, f or ev replaces the standard
        // value.
        for (auto& [key, value] : fields.items()) line[key] = std::move(value);
    }
    if (g_listener) g_listener(line);
    if (g_file) {
        // Invalid UTF-8 is replaced instead of making dump throw.
        const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        std::fputs(text.c_str(), g_file);
        std::fputc('\n', g_file);
        std::fflush(g_file);
    }
}

}  // namespace engine::Trace
