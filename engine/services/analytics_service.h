// Analytics events: a name and a dictionary of parameters. Every event is an `analytics` trace
// event; the file implementation also appends it as one JSON line to a file in the data folder.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace engine {

class AnalyticsService {
public:
    struct Event {
        std::string name;
        nlohmann::json params;
    };

    virtual ~AnalyticsService() = default;
    // `params` should be an object; anything else is recorded under "value".
    void CustomEvent(const std::string& name, const nlohmann::json& params = nlohmann::json::object());
    const std::vector<Event>& events() const { return events_; }

protected:
    virtual void Record(const Event&) {}

private:
    std::vector<Event> events_;
};

// Keeps the events in memory only (the test double and the default before set-up).
class MemoryAnalytics final : public AnalyticsService {};

class FileAnalytics final : public AnalyticsService {
public:
    explicit FileAnalytics(std::string path) : path_(std::move(path)) {}
    const std::string& path() const { return path_; }

protected:
    void Record(const Event& event) override;

private:
    std::string path_;
    bool reportedFailure_ = false;
};

}  // namespace engine
