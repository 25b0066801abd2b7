#include "engine/runtime/runtime.h"

#include "engine/automation/automation_hooks.h"
#include "engine/automation/builtin_commands.h"
#include "engine/automation/control_session.h"
#include "engine/automation/probe.h"
#include "engine/automation/script.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/data/scene_file.h"
#include "engine/runtime/asset_folder.h"
#include "engine/runtime/run_commands.h"
#include "engine/runtime/standard_output.h"
#include "engine/runtime/stop_signals.h"
#include "engine/scenes/scene_manager.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <thread>

namespace engine {
namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int kBadArguments = 2;
constexpr int kFatal = 1;

struct InstallerEntry {
    std::string name;
    int order;
    Runtime::Installer install;
};

std::vector<InstallerEntry>& Installers() {
    static std::vector<InstallerEntry> installers;
    return installers;
}

std::function<void()>& CloseHandler() {
    static std::function<void()> handler;
    return handler;
}

Runtime* g_current = nullptr;

uint64_t SeedFromClock() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

std::string QuoteWord(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace

Runtime::Runtime(Options options, RuntimeSettings settings)
    : options_(std::move(options)), settings_(std::move(settings)), world_(std::make_unique<World>()) {
    previous_ = g_current;
    g_current = this;
}

Runtime::~Runtime() {
    if (started_ && !finished_) Finish();
    world_.reset();
    g_current = previous_;
}

Runtime* Runtime::Current() { return g_current; }

// ---- installers, hooks and quitting ---------------------------------------------------------

void Runtime::AddInstaller(std::string name, int order, Installer installer) {
    Installers().push_back({std::move(name), order, std::move(installer)});
}

void Runtime::ClearInstallers() { Installers().clear(); }

void Runtime::AtShutdown(std::function<void()> hook) { shutdownHooks_.push_back(std::move(hook)); }

void Runtime::RequestQuit() {
    if (!g_current) {
        Log::Info("a quit was asked for with no run in progress");
        return;
    }
    g_current->quitRequested_ = true;
}

void Runtime::RequestClose() {
    if (CloseHandler()) CloseHandler()();
    else RequestQuit();
}

void Runtime::SetCloseHandler(std::function<void()> handler) { CloseHandler() = std::move(handler); }

bool Runtime::stopping() const {
    if (quitRequested_ || StopSignalReceived()) return true;
    return options_.until && Time::timeAsDouble() + kTimeEpsilon >= *options_.until;
}

// ---- the run --------------------------------------------------------------------------------

int Runtime::Run() {
    const int code = Start();
    if (code != 0) return code;
    exitCode_ = options_.control ? RunControl() : RunFrames();
    return Finish();
}

int Runtime::Start() {
    started_ = true;
    int code = SetUp();
    if (code == 0) code = RunInstallers();
    if (code == 0) code = ReadScripts();
    if (code == 0) ReportSeed();
    if (code == 0) code = LoadBoot();
    if (code != 0) {
        // Not a normal end: no quit event, but what the installers set up is taken down.
        finished_ = true;
        exitCode_ = code;
        RunShutdownHooks();
        Trace::Close();
    }
    lastFrame_ = paceStart_ = std::chrono::steady_clock::now();
    return code;
}

int Runtime::SetUp() {
    InstallStopSignals();
    if (!options_.trace.empty()) {
        if (Status opened = Trace::Open(options_.trace); !opened) {
            std::fprintf(stderr, "%s: --trace: %s\n", settings_.program.c_str(), opened.error().c_str());
            return kBadArguments;
        }
    }
    Random::Seed(options_.seed ? *options_.seed : SeedFromClock());
    const int code = SetUpAssets();
    if (code != 0) return code;
    world_->System<ScriptRunner>();  // first system: scripted input lands before input is read
    RegisterAutomationTypes();
    RegisterBuiltinCommands();
    RegisterRunCommands();
    return 0;
}

// Reported on every run that gets going, so any run can be replayed with the same draws.
void Runtime::ReportSeed() {
    const auto seed = static_cast<unsigned long long>(Random::CurrentSeed());
    std::fprintf(stderr, "%s: seed %llu (replay with --seed %llu)\n", settings_.program.c_str(), seed, seed);
    Trace::Emit("log", {{"level", "info"}, {"text", "seed " + std::to_string(seed)}});
}

int Runtime::SetUpAssets() {
    namespace fs = std::filesystem;
    std::string root;
    if (!options_.assets.empty()) {
        if (!IsFolder(options_.assets)) {
            std::fprintf(stderr, "%s: --assets: %s is not a folder\n", settings_.program.c_str(), options_.assets.c_str());
            return kBadArguments;
        }
        root = options_.assets;
    } else {
        const Result<std::string> found = FindAssetFolder(AssetFolderCandidates(settings_.assetFolders));
        if (!found) {
            std::fprintf(stderr, "%s: cannot start: %s\n", settings_.program.c_str(), found.error().c_str());
            return kFatal;
        }
        root = *found;
    }
    std::error_code ec;
    const fs::path absolute = fs::absolute(root, ec);
    Assets::SetRoot(ec ? root : absolute.lexically_normal().string());
    if (!options_.scene.empty() && !fs::exists(SceneFilePath(options_.scene), ec)) {
        std::fprintf(stderr, "%s: --scene: no scene %s (expected the file %s)\n", settings_.program.c_str(),
                     options_.scene.c_str(), SceneFilePath(options_.scene).c_str());
        return kBadArguments;
    }
    return 0;
}

int Runtime::RunInstallers() {
    std::vector<InstallerEntry> ordered = Installers();
    std::stable_sort(ordered.begin(), ordered.end(), [](auto& a, auto& b) { return a.order < b.order; });
    for (const InstallerEntry& entry : ordered) {
        try {
            entry.install(*this);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s: cannot start: installing %s failed: %s\n", settings_.program.c_str(),
                         entry.name.c_str(), e.what());
            return kFatal;
        }
    }
    return 0;
}

int Runtime::ReadScripts() {
    ScriptRunner& runner = world_->System<ScriptRunner>();
    if (!options_.script.empty()) {
        auto script = ReadScript(options_.script);
        if (!script) {
            std::fprintf(stderr, "%s: --script: %s\n", settings_.program.c_str(), script.error().c_str());
            return kBadArguments;
        }
        runner.Add(*script);
    }
    if (!options_.screenshots.empty() && !Automation::HasScreenshotHandler()) {
        Log::Error("--screenshot: no renderer is installed, so no screenshot will be saved");
        return 0;
    }
    for (const ScreenshotRequest& shot : options_.screenshots) {
        runner.Add(shot.time, *CommandLine::Parse("screenshot " + QuoteWord(shot.file)), "--screenshot");
    }
    return 0;
}

int Runtime::LoadBoot() {
    const LoadResult result = SceneManager::Of(*world_).LoadSceneNow("Boot");
    if (result) return 0;
    std::fprintf(stderr, "%s: cannot start: the first scene did not load:\n%s\n", settings_.program.c_str(),
                 result.error().c_str());
    return kFatal;
}

// ---- frames ---------------------------------------------------------------------------------

double Runtime::frameSeconds() const {
    if (options_.headless || options_.control) return kFrameSeconds;
    const auto now = std::chrono::steady_clock::now();
    const double elapsed = std::chrono::duration<double>(now - lastFrame_).count();
    return elapsed > 0 ? elapsed : kFrameSeconds;
}

void Runtime::Frame() {
    if (frameHooks_.beforeFrame) frameHooks_.beforeFrame();
    const double dt = frameSeconds();
    lastFrame_ = std::chrono::steady_clock::now();
    world_->Frame(dt);
    if (frameHooks_.afterFrame) frameHooks_.afterFrame();
    Pace();
}

// Headless runs go as fast as they can unless --realtime; a window without its own vsync wait is
// held to 60 frames a second. A run that falls far behind starts counting afresh instead of
// rushing through the frames it missed.
void Runtime::Pace() {
    if (WaitWhileIdle()) return;
    const bool paced = options_.headless ? options_.realtime : !frameHooks_.pacesItself;
    if (!paced) return;
    using namespace std::chrono;
    ++pacedFrames_;
    const auto due = paceStart_ + duration_cast<steady_clock::duration>(duration<double>(pacedFrames_ * kFrameSeconds));
    const auto now = steady_clock::now();
    if (now < due) {
        std::this_thread::sleep_until(due);
    } else if (now - due > milliseconds(250)) {
        paceStart_ = now;
        pacedFrames_ = 0;
    }
}

// A window with nothing to show sleeps in the event wait instead of running frames that change
// nothing. It wakes in time for the first thing due (World::SecondsUntilDue); while something
// cannot tell when it is due, in time for the frame not to exceed the world's longest one
// (longer frames are cut short, and game time would fall behind the clock). A wait past the
// longest frame is taken only once the window has settled: after a frame that handled an event
// or something due, what it set off may show a frame later, so one more frame comes within the
// longest frame first. The frame after a long wait is allowed to be that long: game time keeps
// to the clock.
bool Runtime::WaitWhileIdle() {
    if (options_.headless || options_.control || !frameHooks_.idleSeconds || !frameHooks_.waitForEvents) return false;
    const double wish = frameHooks_.idleSeconds();
    const bool settled = settled_;
    settled_ = false;
    if (!(wish > 0)) return false;
    using namespace std::chrono;
    constexpr double kMargin = 0.005;
    const double longestFrame = world_->maximumDeltaTime();
    const bool longWait = settled && wish > longestFrame;
    const double until = std::min(wish, longWait ? kLongestWaitSeconds : longestFrame - kMargin);
    const double sinceFrame = duration<double>(steady_clock::now() - lastFrame_).count();
    const double wait = until - sinceFrame;
    if (wait < kFrameSeconds) return false;
    if (longWait) world_->AllowLongerFrame(until + longestFrame);
    const bool woken = frameHooks_.waitForEvents(wait);
    // Woken by nothing but the clock, short of anything due: the next frame only passes time.
    settled_ = !woken && until < wish;
    paceStart_ = steady_clock::now();
    pacedFrames_ = 0;
    return true;
}

long long Runtime::Advance(double seconds) {
    // Clamped before the frame count is made: a count past the range of a long long is undefined.
    seconds = std::clamp(std::isfinite(seconds) ? seconds : 0.0, 0.0, kMaxAdvanceSeconds);
    const long long frames = static_cast<long long>(std::ceil(seconds / kFrameSeconds - 1e-6));
    long long ran = 0;
    while (ran < frames && !stopping()) {
        Frame();
        ++ran;
    }
    return ran;
}

int Runtime::RunFrames() {
    while (!stopping()) Frame();
    return 0;
}

int Runtime::RunControl() {
    // A client that stops reading must end the session, not kill the game before it has saved.
    std::signal(SIGPIPE, SIG_IGN);
    std::FILE* answers = MoveStandardOutputAside();
    if (!answers) {
        Log::Error("control: cannot set standard output aside for the answers");
        answers = stdout;
    }
    ControlSession session(std::cin, answers);
    session.Run([this] { return stopping(); });
    if (answers != stdout) std::fclose(answers);
    return 0;
}

int Runtime::Finish() {
    if (finished_) return exitCode_;
    finished_ = true;
    Trace::Emit("quit");
    RunShutdownHooks();
    world_.reset();  // the objects' OnDestroy still reaches the trace
    Trace::Close();
    return exitCode_;
}

// Last registered, first run: a module set up later may rely on one set up earlier.
void Runtime::RunShutdownHooks() {
    std::vector<std::function<void()>> hooks;
    hooks.swap(shutdownHooks_);
    for (auto it = hooks.rbegin(); it != hooks.rend(); ++it) {
        try {
            (*it)();
        } catch (const std::exception& e) {
            Log::Error(std::string("a shutdown step failed: ") + e.what());
        }
    }
}

}  // namespace engine
