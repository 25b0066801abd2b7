// The running game: owns the World (and so its clock, random source and input), sets up the run
// from the command line (trace, the world's random seed, assets folder), lets the engine modules
// and the game install themselves with its options, loads the first scene "Boot" and runs the
// frame loop until --until, a quit command or a quit request.
//
// Modules plug in through installers, registered at any time before Run() (from the game's
// registration or a module's own setup function):
//
//     engine::Runtime::AddInstaller("audio", engine::InstallOrder::kAudio, [](engine::Runtime& rt) {
//         engine::InstallAudio(rt.world(), rt.options().headless);
//         rt.AtShutdown([] { /* close the device */ });
//     });
//
// Installers run in order of their `order` (then registration), once, before the first scene.
//
// Frames: headless, each lasts 1/60 s of game time and they run as fast as they can (--realtime
// holds them to the wall clock); with a window they last the real time between frames. Under
// --control frames run only inside `advance`, always 1/60 s each, so a client sees the same run
// every time; the window (if any) is pumped only while frames run.
#pragma once

#include "engine/base/options.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class World;

// Suggested installer orders: lower runs first.
namespace InstallOrder {
inline constexpr int kPlatform = 100;  // window and event pump
inline constexpr int kInput = 200;
inline constexpr int kRender = 300;
inline constexpr int kAudio = 400;
inline constexpr int kServices = 500;  // storage, localization, application, ads, analytics
inline constexpr int kScenes = 600;
inline constexpr int kAutomation = 700;  // commands of modules, autoplay
inline constexpr int kGame = 900;
}  // namespace InstallOrder

// What a windowed platform supplies: the event pump before each frame and the present (with its
// vsync wait) after it. Headless runs have none; without them frames are paced by the runtime.
// A window whose picture has not changed may sleep between frames: `idleSeconds` says how long
// it would like to, from the last frame (0: not idle; else World::SecondsUntilDue), and
// `waitForEvents` sleeps that long or until an event arrives (true: an event came). A frame
// after a wait may be longer than the world's longest frame only when nothing that counts time
// from frame to frame was due before its end, so game time still follows the wall clock exactly.
struct FrameHooks {
    std::function<void()> beforeFrame;
    std::function<void()> afterFrame;
    bool pacesItself = false;  // afterFrame waits for the display, so the runtime adds no sleep
    std::function<double()> idleSeconds;
    std::function<bool(double seconds)> waitForEvents;
};

// Where to look for the assets folder when --assets is not given, after the folder next to the
// binary (and ../share/skysums/assets beside it). The app fills this from its build settings.
struct RuntimeSettings {
    std::vector<std::string> assetFolders;
    std::string program = "skysums";
    // The window's icon: an image under the assets folder (or an absolute path); none if empty.
    std::string windowIcon;
};

class Runtime {
public:
    using Installer = std::function<void(Runtime&)>;

    explicit Runtime(Options options, RuntimeSettings settings = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The whole run; returns the process exit code (0 normal end, 1 fatal error, 2 bad arguments).
    int Run();

    // Run() in three steps, for callers that drive frames themselves.
    int Start();       // set-up, installers, script, Boot; 0 or an exit code
    void Frame();      // one frame: hooks, scheduled commands, the world's frame
    int Finish();      // quit event, shutdown hooks; the exit code

    World& world() { return *world_; }  // from construction until Finish()
    const Options& options() const { return options_; }
    const RuntimeSettings& settings() const { return settings_; }
    double frameSeconds() const;  // the length of the next frame
    bool stopping() const;        // quit requested or --until reached
    // Runs up to `seconds` of frames (1/60 s each) or until stopping(); the frames run. More
    // than kMaxAdvanceSeconds at once is clamped to it (the control command refuses it).
    long long Advance(double seconds);
    static constexpr double kMaxAdvanceSeconds = 86400;
    // The longest a quiet window sleeps in one wait, even with nothing due: a stop signal does
    // not end the display's wait, so it is seen when the wait runs out.
    static constexpr double kLongestWaitSeconds = 1;

    static void AddInstaller(std::string name, int order, Installer installer);
    static void ClearInstallers();  // tests
    void AtShutdown(std::function<void()> hook);
    void SetFrameHooks(FrameHooks hooks) { frameHooks_ = std::move(hooks); }

    // Ends the run after the current frame (or command). Anything may ask: the game, an
    // application service, a window. Without a running runtime the request is only logged.
    static void RequestQuit();
    // The user asked to close the window (or the platform did): calls the close handler, which
    // by default is RequestQuit; the game may set its own (to save first, then quit).
    static void RequestClose();
    static void SetCloseHandler(std::function<void()> handler);
    static Runtime* Current();

private:
    int SetUp();
    int SetUpAssets();
    void ReportSeed();
    int RunInstallers();
    int ReadScripts();
    int LoadBoot();
    int RunFrames();
    int RunControl();
    void Pace();
    bool WaitWhileIdle();
    void RunShutdownHooks();

    Options options_;
    RuntimeSettings settings_;
    std::unique_ptr<World> world_;
    std::vector<std::function<void()>> shutdownHooks_;
    FrameHooks frameHooks_;
    bool quitRequested_ = false;
    bool settled_ = false;  // the last wait ran out short of anything due, with no event
    bool started_ = false;
    bool finished_ = false;
    int exitCode_ = 0;
    std::chrono::steady_clock::time_point lastFrame_{};
    std::chrono::steady_clock::time_point paceStart_{};
    long long pacedFrames_ = 0;
    Runtime* previous_ = nullptr;
};

}  // namespace engine
