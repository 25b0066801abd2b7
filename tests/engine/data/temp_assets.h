// An assets folder of its own for one test: files written from strings, the engine's assets
// root pointed at it, all of it removed afterwards. Also collects trace events and error logs.
#pragma once

#include "engine/core/trace.h"
#include "engine/data/assets.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace data_test {

class TempAssets {
public:
    // Starts with a copy of the test fixtures (scenes/, prefabs/) when asked.
    explicit TempAssets(bool withFixtures = false) : previous_(engine::Assets::root()) {
        static std::atomic<int> counter{0};
        root_ = std::filesystem::temp_directory_path() /
                ("skysums_data_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::create_directories(root_);
        if (withFixtures) {
            std::filesystem::copy(SKYSUMS_SOURCE_DIR "/tests/engine/data/fixtures", root_,
                                  std::filesystem::copy_options::recursive);
        }
        engine::Assets::SetRoot(root_.string());
    }
    ~TempAssets() {
        engine::Assets::SetRoot(previous_);
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    void Write(const std::string& path, const std::string& text) {
        const auto full = root_ / path;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary) << text;
        engine::Assets::ClearCache();
    }
    // What messages call the file: the assets root joined with the path.
    std::string File(const std::string& path) const { return engine::Assets::FullPath(path); }

private:
    std::string previous_;
    std::filesystem::path root_;
};

class TraceCapture {
public:
    TraceCapture() {
        engine::Trace::SetListener([this](const nlohmann::json& e) { events.push_back(e); });
    }
    ~TraceCapture() { engine::Trace::SetListener(nullptr); }
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (auto& e : events)
            if (e["ev"] == "log" && e["level"] == "error") out.push_back(e["text"]);
        return out;
    }
    std::vector<nlohmann::json> Of(const std::string& ev) const {
        std::vector<nlohmann::json> out;
        for (auto& e : events)
            if (e["ev"] == ev) out.push_back(e);
        return out;
    }

    std::vector<nlohmann::json> events;
};

}  // namespace data_test
