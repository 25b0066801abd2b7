// The command line of the game, parsed once at start. The runtime keeps the options of its run
// and hands them to the installers (Runtime::options()); the game and the services take what
// they need from there (--scene, --autoplay, --lang, --offline, --now, --data-dir, --ads).
#pragma once

#include "engine/base/local_date_time.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct ScreenshotRequest {
    double time = 0;  // game seconds
    std::string file;
};

struct Options {
    bool headless = false;
    bool realtime = false;            // headless frames paced to the wall clock
    std::string dataDir;              // empty: the platform's default data folder
    std::string assets;               // empty: found next to the binary or in the install prefix
    std::optional<uint64_t> seed;     // empty: drawn from the clock (and reported)
    std::optional<double> until;      // game seconds
    std::string scene;                // go here instead of the splash target
    std::string script;
    bool control = false;
    std::string trace;                // a file, or "-" for standard error
    bool autoplay = false;
    float autoplayRight = 0.8f;       // probability that the built-in player answers right
    std::vector<ScreenshotRequest> screenshots;
    std::string lang;                 // empty: the stored or device language
    bool offline = false;
    std::optional<LocalDateTime> now; // empty: the real clock
    std::string nowText;              // --now as given
    std::string ads = "offline";      // "offline" or "demo" (a labelled placeholder is drawn)
    int windowWidth = 540;
    int windowHeight = 960;
    bool windowSizeGiven = false;
    bool fullscreen = false;
    std::string renderer = "auto";    // "auto", "gpu" or "software": what draws the window
};

struct ParsedCommandLine {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    Options options;
    std::string error;  // one line, for Action::Error
};

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);  // without the program name
ParsedCommandLine ParseCommandLine(int argc, char** argv);

std::string UsageText(const std::string& program);
std::string VersionText();

// Handles --help, --version and bad arguments as the command line contract says: prints the text
// (help and version to standard output, the one-line reason to standard error) and returns the
// exit code; nullopt when the game should run.
std::optional<int> ReportCommandLine(const ParsedCommandLine& parsed, const std::string& program);

}  // namespace engine
