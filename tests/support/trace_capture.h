// Collects trace events (and so log lines) in memory for the length of a test.
#pragma once

#include "engine/core/trace.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace testing_support {

class TraceCapture {
public:
    TraceCapture() {
        engine::Trace::SetListener([this](const nlohmann::json& e) { events.push_back(e); });
    }
    ~TraceCapture() { engine::Trace::SetListener(nullptr); }
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    std::vector<nlohmann::json> Of(const std::string& ev) const {
        std::vector<nlohmann::json> out;
        for (auto& e : events)
            if (e["ev"] == ev) out.push_back(e);
        return out;
    }
    // Texts of the log lines of a level ("info", "warning", "error").
    std::vector<std::string> Logs(const std::string& level) const {
        std::vector<std::string> out;
        for (auto& e : Of("log"))
            if (e["level"] == level) out.push_back(e["text"].get<std::string>());
        return out;
    }
    std::vector<std::string> Errors() const { return Logs("error"); }
    bool Logged(const std::string& level, const std::string& part) const {
        for (auto& text : Logs(level))
            if (text.find(part) != std::string::npos) return true;
        return false;
    }
    void Clear() { events.clear(); }

    std::vector<nlohmann::json> events;
};

}  // namespace testing_support
