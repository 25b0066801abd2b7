// Cost of the task level's heaviest moment and of a whole level, on the real scene and assets:
//  - the final balloon rain at difficulty 3 (a balloon every 0.08 s for 6 s) with a player that
//    pops every balloon it sees, so every pop makes an explosion: the frame's update and its
//    drawing at 720 x 1280 are measured apart, one frame per iteration;
//  - a whole addition level of range 20 played by the built-in player (right four times in
//    five), headless as --headless runs it: the counter is game seconds per wall second;
//  - the same level at difficulty 3 with every frame drawn, as a window draws it.
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "engine/runtime/runtime.h"
#include "engine/scenes/scene_manager.h"
#include "game/autoplay/auto_player.h"
#include "game/core/game_state.h"
#include "game/task/task_manager_add_birds.h"
#include "support/headless_game.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 720, kHeight = 1280;
constexpr int kRainSeconds = 6;           // what the three final rockets give together
constexpr int kRainFrames = 60 * (kRainSeconds + 1);

std::string DataFolder() {
    const auto folder = std::filesystem::temp_directory_path() / "skysums-bench";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder.string();
}

engine::Options Headless() {
    engine::Options o = testing_support::HeadlessGameOptions(DataFolder(), 11);
    o.windowWidth = kWidth;
    o.windowHeight = kHeight;
    o.windowSizeGiven = true;
    return o;
}

std::unique_ptr<engine::Runtime> StartGame(engine::Options options) {
    testing_support::InstallTheGame();
    auto runtime = std::make_unique<engine::Runtime>(std::move(options));
    if (runtime->Start() != 0) return nullptr;
    return runtime;
}

// Runs frames until the scene is active (at most ten seconds of game time).
bool RunUntilScene(engine::Runtime& runtime, const std::string& scene) {
    for (int i = 0; i < 600; ++i) {
        if (engine::SceneManager::Of(runtime.world()).activeSceneName() == scene) return true;
        runtime.Frame();
    }
    return false;
}

// The level at difficulty 3 with its final rain just begun and a player popping every balloon.
std::unique_ptr<engine::Runtime> StartFinalRain() {
    engine::Options options = Headless();
    options.scene = "LevelTaskAdd";
    auto runtime = StartGame(options);
    if (!runtime || !game::GameState::Instance) return nullptr;
    game::GameState::Instance->levelDificculty = 3;
    if (!RunUntilScene(*runtime, "LevelTaskAdd")) return nullptr;
    engine::World& world = runtime->world();
    game::AutoPlaySettings player;
    player.rainPopChance = 1;
    world.System<game::AutoPlayer>().Configure(world, player);
    runtime->Frame();  // the level's first frame: its set-up
    game::TaskManagerAddBirds* level = world.FindObjectOfType<game::TaskManagerAddBirds>();
    if (!level) return nullptr;
    level->stageFinished = true;
    world.bus().Post(nullptr, "StartBallonRain", engine::Value(int32_t{kRainSeconds}));
    return runtime;
}

void FinalRain(benchmark::State& state, bool measureDraw) {
    auto runtime = StartFinalRain();
    if (!runtime) {
        state.SkipWithError("the task level could not be started");
        return;
    }
    engine::RenderSystem* render = engine::RenderSystem::Current();
    if (!render) {
        state.SkipWithError("no render system");
        return;
    }
    render->SetDrawEveryFrame(false);
    int64_t drawn = 0;
    std::vector<double> times;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        runtime->Frame();
        const auto t1 = Clock::now();
        render->RenderFrame();
        const auto t2 = Clock::now();
        drawn += render->lastFrameStats().renderersDrawn;
        const double seconds = std::chrono::duration<double>(measureDraw ? t2 - t1 : t1 - t0).count();
        times.push_back(seconds * 1000);
        state.SetIterationTime(seconds);
    }
    state.counters["renderers_drawn_per_frame"] =
        benchmark::Counter(static_cast<double>(drawn) / static_cast<double>(state.iterations()));
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["p95_ms"] = times[times.size() * 95 / 100];
    state.counters["heaviest_ms"] = times.back();
    runtime->Finish();
}

void BM_FinalRainUpdate(benchmark::State& state) { FinalRain(state, false); }
void BM_FinalRainDraw(benchmark::State& state) { FinalRain(state, true); }
BENCHMARK(BM_FinalRainUpdate)->UseManualTime()->Iterations(kRainFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FinalRainDraw)->UseManualTime()->Iterations(kRainFrames)->Unit(benchmark::kMillisecond);

// Runs the built-in player from the boot scene through a level button into an addition level
// and on until the level menu is back (or 1800 s of game time), calling inLevel after each of
// the level's frames. Returns the game time the level started at, or a negative one if it never did.
template <class InLevel>
double PlayOneAdditionLevel(engine::Runtime& runtime, InLevel inLevel) {
    engine::World& world = runtime.world();
    engine::SceneManager& scenes = engine::SceneManager::Of(world);
    bool asked = false;
    double levelStart = -1;
    while (engine::Time::timeAsDouble() < 1800) {
        runtime.Frame();
        const std::string& active = scenes.activeSceneName();
        if (!asked && game::GameState::Instance && active.rfind("Menu", 0) == 0) {
            world.bus().Post(nullptr, "ScreenToTaskAdd20");
            asked = true;
        }
        if (levelStart < 0 && active == "LevelTaskAdd") levelStart = engine::Time::timeAsDouble();
        if (levelStart >= 0 && active == "MenuLevelAdd") break;
        if (levelStart >= 0) inLevel();
    }
    return levelStart;
}

engine::Options Autoplay() {
    engine::Options options = Headless();
    options.autoplay = true;
    options.autoplayRight = 0.8f;
    return options;
}

// From the boot scene through a level button into the level, until the level menu is back.
void BM_WholeLevelAutoplay(benchmark::State& state) {
    for (auto _ : state) {
        auto runtime = StartGame(Autoplay());
        if (!runtime) {
            state.SkipWithError("the game could not be started");
            return;
        }
        const auto wallStart = Clock::now();
        const double levelStart = PlayOneAdditionLevel(*runtime, [] {});
        const double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
        const double game = engine::Time::timeAsDouble();
        state.counters["game_s_per_wall_s"] = benchmark::Counter(game / wall);
        state.counters["level_game_s"] = benchmark::Counter(levelStart < 0 ? 0.0 : game - levelStart);
        runtime->Finish();
    }
}
BENCHMARK(BM_WholeLevelAutoplay)->Iterations(1)->Unit(benchmark::kSecond);

// A whole addition level at difficulty 3 played by the built-in player, every frame drawn at
// 720 x 1280 as a window would: milliseconds per frame of the drawing (mean, 95th and 99th
// percentile, heaviest), the frames over 4 ms, and the frames that remade the kept still
// picture (how many, their median and the heaviest).
void BM_WholeLevelDrawn(benchmark::State& state) {
    for (auto _ : state) {
        auto runtime = StartGame(Autoplay());
        if (!runtime || !game::GameState::Instance) {
            state.SkipWithError("the game could not be started");
            return;
        }
        game::GameState::Instance->levelDificculty = 3;
        engine::RenderSystem* render = engine::RenderSystem::Current();
        render->SetDrawOnDemand(false);
        render->SetDrawEveryFrame(false);
        std::vector<double> times, rebuildTimes;
        PlayOneAdditionLevel(*runtime, [&] {
            const auto t0 = Clock::now();
            render->RenderFrame();
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            times.push_back(ms);
            if (render->lastFrameStats().cacheRebuilds > 0) rebuildTimes.push_back(ms);
        });
        if (times.empty()) {
            state.SkipWithError("the level was not reached");
            return;
        }
        std::sort(times.begin(), times.end());
        double sum = 0;
        for (double t : times) sum += t;
        state.counters["frames"] = static_cast<double>(times.size());
        state.counters["mean_ms"] = sum / static_cast<double>(times.size());
        state.counters["p95_ms"] = times[times.size() * 95 / 100];
        state.counters["p99_ms"] = times[times.size() * 99 / 100];
        state.counters["heaviest_ms"] = times.back();
        state.counters["over_4ms"] = static_cast<double>(times.end() - std::upper_bound(times.begin(), times.end(), 4.0));
        std::sort(rebuildTimes.begin(), rebuildTimes.end());
        state.counters["rebuilds"] = static_cast<double>(rebuildTimes.size());
        state.counters["median_rebuild_ms"] = rebuildTimes.empty() ? 0.0 : rebuildTimes[rebuildTimes.size() / 2];
        state.counters["heaviest_rebuild_ms"] = rebuildTimes.empty() ? 0.0 : rebuildTimes.back();
        runtime->Finish();
    }
}
BENCHMARK(BM_WholeLevelDrawn)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
