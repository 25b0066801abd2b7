/*
 * Shapes an incoming event's parameters into an object, emits the trace event, hands the event to
 * the virtual Record hook and then stores it in a bounded list in memory. FileAnalytics overrides
 * the hook to append a JSON line, so a failed append costs neither the trace event nor the copy in
 * memory.
 */
#include "engine/services/analytics_service.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/services/atomic_file.h"

#include <ctime>

namespace engine {
namespace {

// Only the most recent events are kept in memory; the file keeps them all.
constexpr size_t kKeptEvents = 256;

std::string WallClock() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

}  // namespace

void AnalyticsService::CustomEvent(const std::string& name, const nlohmann::json& params) {
    Event event{name, params.is_object() ? params : nlohmann::json{{"value", params}}};
    Trace::Emit("analytics", {{"event", event.name}, {"params", event.params}});
    Record(event);
    // With 256 events held, the oldest goes first and the new one brings the count back to 256.
    if (events_.size() >= kKeptEvents) events_.erase(events_.begin());
    events_.push_back(std::move(event));
}

void FileAnalytics::Record(const Event& event) {
    const nlohmann::json line = {
        {"time", WallClock()}, {"gameTime", Time::timeAsDouble()}, {"event", event.name}, {"params", event.params}};
    const Status written =
        FileIo::AppendLine(path_, line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    if (written) return;
    if (!reportedFailure_) Log::Error("cannot record analytics: " + written.error());
    // Nothing clears this flag, so a lasting failure logs one line per object.
    reportedFailure_ = true;
}

}  // namespace engine
