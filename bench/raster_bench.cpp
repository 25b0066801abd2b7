// The processor rasteriser on the task level's heaviest frames: the final balloon rain at
// difficulty 3 at 720 x 1280 (as rain_bench sets it up). Every draw of 420 frames is recorded
// once through a device that passes them on, then the same frames are drawn again and again
// by the rasteriser as it was (tests/support/baseline_rasterizer.*) and as it is, in turn, in
// the same run. Counters: milliseconds per frame of each (mean, median, 95th percentile and the
// heaviest frame of each), the ratio of the means, and the largest difference of a channel
// between the two pictures. The heaviest frames are the level's first: nothing is kept yet.
#include "engine/core/world.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"
#include "engine/render/software_rasterizer.h"
#include "engine/render/texture.h"
#include "engine/runtime/runtime.h"
#include "engine/scenes/scene_manager.h"
#include "game/autoplay/auto_player.h"
#include "game/core/game_state.h"
#include "game/task/task_manager_add_birds.h"
#include "support/baseline_rasterizer.h"
#include "support/headless_game.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 720, kHeight = 1280;
constexpr int kRainSeconds = 6;
constexpr int kRainFrames = 60 * (kRainSeconds + 1);

// One call to the rasteriser, as the processor device makes it.
struct RasterCall {
    enum Kind { kClear, kFill, kDraw } kind;
    const Texture* target;  // null: the screen picture
    PixelBox clip;
    uint32_t clearColor = 0;
    Rect rect;  // the fill's rectangle, or the texture's source rectangle
    const Texture* texture = nullptr;
    Parallelogram place;
    Color color;
    BlendMode blend = BlendMode::Blend;
};
using Frame = std::vector<RasterCall>;

// Passes every call on to the device it wraps and writes down what the rasteriser is asked.
class RecordingDevice final : public RenderDevice {
public:
    explicit RecordingDevice(std::unique_ptr<RenderDevice> inner) : inner_(std::move(inner)) { clip_ = Whole(); }
    std::vector<Frame> frames;
    bool recording = false;

    int width() const override { return inner_->width(); }
    int height() const override { return inner_->height(); }
    void Resize(int width, int height) override { inner_->Resize(width, height); }
    bool isHeadless() const override { return inner_->isHeadless(); }
    std::string rendererName() const override { return inner_->rendererName(); }
    bool drawsIntoTexturePixels() const override { return inner_->drawsIntoTexturePixels(); }
    void SetTarget(const Texture* target) override {
        target_ = target;
        clip_ = Whole();
        inner_->SetTarget(target);
    }
    void Clear(Color color) override {
        NoteAllDrawn();
        Record({RasterCall::kClear, target_, clip_, PackColor(color), {}, nullptr, {}, {}, BlendMode::Opaque});
        inner_->Clear(color);
    }
    void Copy(const TextureRegion& region, Rect dest, float angle, bool flipX, bool flipY, Color tint,
              BlendMode blend) override {
        if (!region.texture || dest.width <= 0 || dest.height <= 0) return;
        const Parallelogram p = SoftwareRasterizer::Turned(dest, angle, flipX, flipY);
        const Vec2 corners[4] = {p.origin, p.origin + p.across, p.origin + p.down, p.origin + p.across + p.down};
        NoteDrawn(corners, 4);
        Record({RasterCall::kDraw, target_, clip_, 0, region.source, region.texture, p, tint, blend});
        inner_->Copy(region, dest, angle, flipX, flipY, tint, blend);
    }
    void CopyQuad(const TextureRegion& region, const Vec2 corners[4], Color tint) override {
        if (!region.texture) return;
        NoteDrawn(corners, 4);
        const Parallelogram p{corners[0], corners[1] - corners[0], corners[3] - corners[0]};
        Record({RasterCall::kDraw, target_, clip_, 0, region.source, region.texture, p, tint, BlendMode::Blend});
        inner_->CopyQuad(region, corners, tint);
    }
    void Fill(Rect dest, Color color, BlendMode blend) override {
        NoteDrawn(dest);
        Record({RasterCall::kFill, target_, clip_, 0, dest, nullptr, {}, color, blend});
        inner_->Fill(dest, color, blend);
    }
    void SetClip(const Rect* dest) override {
        clip_ = dest ? PixelBox{static_cast<int>(std::lround(dest->x)), static_cast<int>(std::lround(dest->y)),
                                static_cast<int>(std::lround(dest->x + dest->width)),
                                static_cast<int>(std::lround(dest->y + dest->height))}
                     : Whole();
        inner_->SetClip(dest);
    }
    void Present() override {
        if (recording) frames.emplace_back();
        inner_->Present();
    }
    bool ReadPixels(int x, int y, int width, int height, uint32_t* out) override {
        return inner_->ReadPixels(x, y, width, height, out);
    }

private:
    PixelBox Whole() const { return {0, 0, targetWidth(), targetHeight()}; }
    void Record(const RasterCall& call) {
        if (!recording) return;
        if (frames.empty()) frames.emplace_back();
        frames.back().push_back(call);
    }
    std::unique_ptr<RenderDevice> inner_;
    PixelBox clip_;
};

std::string DataFolder() {
    const auto folder = std::filesystem::temp_directory_path() / "skysums-raster-bench";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder.string();
}

std::unique_ptr<Runtime> StartFinalRain() {
    Options o = testing_support::HeadlessGameOptions(DataFolder(), 11);
    o.windowWidth = kWidth;
    o.windowHeight = kHeight;
    o.windowSizeGiven = true;
    o.scene = "LevelTaskAdd";
    testing_support::InstallTheGame();
    auto runtime = std::make_unique<Runtime>(std::move(o));
    if (runtime->Start() != 0 || !game::GameState::Instance) return nullptr;
    game::GameState::Instance->levelDificculty = 3;
    World& world = runtime->world();
    for (int i = 0; i < 600 && SceneManager::Of(world).activeSceneName() != "LevelTaskAdd"; ++i) runtime->Frame();
    game::AutoPlaySettings player;
    player.rainPopChance = 1;
    world.System<game::AutoPlayer>().Configure(world, player);
    runtime->Frame();
    auto* level = world.FindObjectOfType<game::TaskManagerAddBirds>();
    if (!level) return nullptr;
    level->stageFinished = true;
    world.bus().Post(nullptr, "StartBallonRain", Value(int32_t{kRainSeconds}));
    return runtime;
}

// Draws one recorded frame with rasteriser R into `screen` (render targets into their pixels).
template <typename R>
void Replay(const Frame& frame, std::vector<uint32_t>& screen) {
    for (const RasterCall& c : frame) {
        PixelTarget t{screen.data(), kWidth, kHeight};
        if (c.target) {
            auto& pixels = const_cast<Texture*>(c.target)->raw();
            t = {pixels.data(), c.target->width(), c.target->height()};
        }
        switch (c.kind) {
            case RasterCall::kClear: R::Clear(t, c.clearColor); break;
            case RasterCall::kFill: R::Fill(t, c.clip, c.rect, c.color, c.blend); break;
            case RasterCall::kDraw: R::Draw(t, c.clip, *c.texture, c.rect, c.place, c.color, c.blend); break;
        }
    }
}

int WorstChannel(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    int worst = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] == b[i]) continue;
        for (int shift = 0; shift < 32; shift += 8)
            worst = std::max(worst, std::abs(static_cast<int>((a[i] >> shift) & 0xFF) - static_cast<int>((b[i] >> shift) & 0xFF)));
    }
    return worst;
}

// The heaviest frames now, each call of them timed on its own, the costliest first (printed
// when SKYSUMS_RASTER_DETAIL is set: where a heavy frame's time goes).
void PrintHeaviestFrames(const std::vector<Frame>& frames, const std::vector<double>& times, double runs) {
    std::vector<size_t> order(frames.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return times[a] > times[b]; });
    std::vector<uint32_t> screen(static_cast<size_t>(kWidth) * kHeight);
    for (size_t k = 0; k < std::min<size_t>(5, order.size()); ++k) {
        const Frame& frame = frames[order[k]];
        std::vector<std::pair<double, size_t>> cost;
        double turned = 0;
        size_t intoTargets = 0;
        for (size_t c = 0; c < frame.size(); ++c) {
            const auto t0 = Clock::now();
            Replay<SoftwareRasterizer>(Frame{frame[c]}, screen);
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            cost.push_back({ms, c});
            intoTargets += frame[c].target != nullptr;
            if (frame[c].place.across.y != 0 || frame[c].place.down.x != 0) turned += ms;
        }
        std::sort(cost.rbegin(), cost.rend());
        std::printf("frame %zu: %.2f ms, %zu calls (%zu into textures), turned draws %.2f ms\n", order[k],
                    times[order[k]] / runs, frame.size(), intoTargets, turned);
        for (size_t i = 0; i < std::min<size_t>(10, cost.size()); ++i) {
            const RasterCall& c = frame[cost[i].second];
            std::printf("  %.3f ms  %s into %s, %dx%d texels to %.1fx%.1f at (%.1f, %.1f)%s\n", cost[i].first,
                        c.kind == RasterCall::kDraw ? "draw" : c.kind == RasterCall::kFill ? "fill" : "clear",
                        c.target ? "a texture" : "the screen", static_cast<int>(c.rect.width),
                        static_cast<int>(c.rect.height), std::hypot(c.place.across.x, c.place.across.y),
                        std::hypot(c.place.down.x, c.place.down.y), c.place.origin.x, c.place.origin.y,
                        c.place.across.y != 0 || c.place.down.x != 0 ? ", turned" : "");
        }
    }
}

// Mean, median, 95th percentile and heaviest of per-frame times summed over `runs` runs.
void Report(benchmark::State& state, const std::string& name, std::vector<double> times, double runs) {
    double sum = 0;
    for (double t : times) sum += t;
    std::sort(times.begin(), times.end());
    state.counters[name + "_ms"] = sum / static_cast<double>(times.size()) / runs;
    state.counters["median_" + name + "_ms"] = times[times.size() / 2] / runs;
    state.counters["p95_" + name + "_ms"] = times[times.size() * 95 / 100] / runs;
    state.counters["heaviest_" + name + "_ms"] = times.back() / runs;
}

void BM_FinalRainRasterBeforeAfter(benchmark::State& state) {
    auto runtime = StartFinalRain();
    RenderSystem* render = RenderSystem::Current();
    if (!runtime || !render || !render->device()) {
        state.SkipWithError("the task level could not be started");
        return;
    }
    render->SetDrawEveryFrame(false);
    auto inner = RenderDevice::CreateHeadless(kWidth, kHeight);
    auto owned = std::make_unique<RecordingDevice>(std::move(inner));
    RecordingDevice& recorder = *owned;
    render->SetDevice(std::move(owned));
    render->RenderFrame();  // the kept picture is made again for the new device: not recorded
    recorder.recording = true;
    for (int i = 0; i < kRainFrames; ++i) {
        runtime->Frame();
        render->RenderFrame();
    }
    recorder.recording = false;
    std::vector<Frame> frames = std::move(recorder.frames);
    frames.erase(std::remove_if(frames.begin(), frames.end(), [](const Frame& f) { return f.empty(); }), frames.end());
    if (frames.empty()) {
        state.SkipWithError("the rain drew nothing");
        return;
    }

    std::vector<uint32_t> before(static_cast<size_t>(kWidth) * kHeight), now(before.size());
    std::vector<double> beforeTime(frames.size()), nowTime(frames.size());
    int worst = 0;
    for (auto _ : state) {
        for (size_t f = 0; f < frames.size(); ++f) {
            const auto t0 = Clock::now();
            Replay<baseline::SoftwareRasterizer>(frames[f], before);
            const auto t1 = Clock::now();
            Replay<SoftwareRasterizer>(frames[f], now);
            const auto t2 = Clock::now();
            beforeTime[f] += std::chrono::duration<double, std::milli>(t1 - t0).count();
            nowTime[f] += std::chrono::duration<double, std::milli>(t2 - t1).count();
            worst = std::max(worst, WorstChannel(before, now));
        }
    }
    const double runs = static_cast<double>(state.iterations());
    double beforeSum = 0, nowSum = 0;
    for (size_t f = 0; f < frames.size(); ++f) beforeSum += beforeTime[f], nowSum += nowTime[f];
    size_t calls = 0, intoTargets = 0;
    for (const Frame& f : frames)
        for (const RasterCall& c : f) ++calls, intoTargets += c.target != nullptr;
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["calls_per_frame"] = static_cast<double>(calls) / static_cast<double>(frames.size());
    state.counters["into_targets_per_frame"] = static_cast<double>(intoTargets) / static_cast<double>(frames.size());
    Report(state, "before", beforeTime, runs);
    Report(state, "after", nowTime, runs);
    state.counters["speedup"] = beforeSum / nowSum;
    state.counters["worst_channel_diff"] = worst;
    if (std::getenv("SKYSUMS_RASTER_DETAIL")) PrintHeaviestFrames(frames, nowTime, runs);
    runtime->Finish();
}
BENCHMARK(BM_FinalRainRasterBeforeAfter)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
