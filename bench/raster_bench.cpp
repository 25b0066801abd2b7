// The processor rasteriser on the task level's heaviest frames at 720 x 1280: the final balloon
// rain at difficulty 3 (as rain_bench sets it up; its first frames are the level's first, which
// draw the whole scene as nothing is kept yet) and the closing zoom (the camera moves every frame,
// so every frame draws the whole scene). Every draw is recorded once through a device that passes
// them on, then the same frames are drawn again and again, in turn in the same run, by:
//  - before: the rasteriser as it was before its four-pixel paths (tests/support/baseline_rasterizer.*);
//  - plain: today's rasteriser with its shortcuts turned off, clearing whenever asked;
//  - after: today's rasteriser as the device uses it (a clear that the next draw hides is left out).
// Counters: milliseconds per frame of each (mean, median, 95th percentile, heaviest, and the mean
// of the first three frames), the ratios of the means, and the largest difference of a channel
// between the pictures.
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
    bool hiddenClear = false;  // a screen clear the next draw hides whole: the device leaves it out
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

// The addition level at difficulty 3, just begun, with a player that pops every balloon.
std::unique_ptr<Runtime> StartLevel() {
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
    return runtime;
}

std::unique_ptr<Runtime> StartFinalRain() {
    auto runtime = StartLevel();
    if (!runtime) return nullptr;
    auto* level = runtime->world().FindObjectOfType<game::TaskManagerAddBirds>();
    if (!level) return nullptr;
    level->stageFinished = true;
    runtime->world().bus().Post(nullptr, "StartBallonRain", Value(int32_t{kRainSeconds}));
    return runtime;
}

// Today's rasteriser without the shortcuts it can leave out.
struct PlainRasterizer {
    static void Clear(PixelTarget t, uint32_t color) { SoftwareRasterizer::Clear(t, color); }
    static void Fill(PixelTarget t, PixelBox clip, Rect dest, Color color, BlendMode blend) {
        SoftwareRasterizer::Fill(t, clip, dest, color, blend);
    }
    static void Draw(PixelTarget t, PixelBox clip, const Texture& texture, Rect source, const Parallelogram& place,
                     Color tint, BlendMode blend) {
        DrawShortcuts none;
        none.squareTurns = false;
        none.oneColourRows = false;
        none.opaqueRowsStraight = false;
        SoftwareRasterizer::Draw(t, clip, texture, source, place, tint, blend, none);
    }
};

// Marks the screen clears the software device leaves out: those the next draw hides whole.
void MarkHiddenClears(std::vector<Frame>& frames) {
    for (Frame& frame : frames) {
        for (size_t i = 0; i + 1 < frame.size(); ++i) {
            RasterCall& clear = frame[i];
            const RasterCall& next = frame[i + 1];
            if (clear.kind != RasterCall::kClear || clear.target || next.kind != RasterCall::kDraw || next.target) continue;
            const PixelTarget screen{nullptr, kWidth, kHeight};
            clear.hiddenClear =
                SoftwareRasterizer::HidesWholeTarget(screen, next.clip, *next.texture, next.rect, next.place, next.color,
                                                     next.blend, true) &&
                (next.blend == BlendMode::Opaque || SoftwareRasterizer::OpaqueRegion(*next.texture, next.rect));
        }
    }
}

// Draws one recorded frame with rasteriser R into `screen` (render targets into their pixels).
template <typename R>
void Replay(const Frame& frame, std::vector<uint32_t>& screen, bool leaveOutHiddenClears = false) {
    for (const RasterCall& c : frame) {
        PixelTarget t{screen.data(), kWidth, kHeight};
        if (c.target) {
            auto& pixels = const_cast<Texture*>(c.target)->raw();
            t = {pixels.data(), c.target->width(), c.target->height()};
        }
        switch (c.kind) {
            case RasterCall::kClear:
                if (!(leaveOutHiddenClears && c.hiddenClear)) R::Clear(t, c.clearColor);
                break;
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
            if (c.kind == RasterCall::kDraw && (c.place.across.y != 0 || c.place.down.x != 0))
                std::printf("      by %.6f degrees, across (%g, %g), down (%g, %g)\n",
                            std::atan2(c.place.across.y, c.place.across.x) * 57.29577951308232, c.place.across.x,
                            c.place.across.y, c.place.down.x, c.place.down.y);
        }
    }
}

// Mean, median, 95th percentile, heaviest and the first three frames' mean of per-frame times
// summed over `runs` runs.
void Report(benchmark::State& state, const std::string& name, std::vector<double> times, double runs) {
    double sum = 0, first = 0;
    for (double t : times) sum += t;
    for (size_t i = 0; i < std::min<size_t>(3, times.size()); ++i) first += times[i];
    state.counters["first3_" + name + "_ms"] = first / static_cast<double>(std::min<size_t>(3, times.size())) / runs;
    std::sort(times.begin(), times.end());
    state.counters[name + "_ms"] = sum / static_cast<double>(times.size()) / runs;
    state.counters["median_" + name + "_ms"] = times[times.size() / 2] / runs;
    state.counters["p95_" + name + "_ms"] = times[times.size() * 95 / 100] / runs;
    state.counters["heaviest_" + name + "_ms"] = times.back() / runs;
}

// Draws `count` frames of the running game through a recording device and returns what the
// rasteriser was asked in each frame that drew anything.
std::vector<Frame> RecordFrames(Runtime& runtime, int count) {
    RenderSystem* render = RenderSystem::Current();
    if (!render || !render->device()) return {};
    render->SetDrawEveryFrame(false);
    auto inner = RenderDevice::CreateHeadless(kWidth, kHeight);
    auto owned = std::make_unique<RecordingDevice>(std::move(inner));
    RecordingDevice& recorder = *owned;
    render->SetDevice(std::move(owned));
    render->RenderFrame();  // the kept picture is made again for the new device: not recorded
    recorder.recording = true;
    for (int i = 0; i < count; ++i) {
        runtime.Frame();
        render->RenderFrame();
    }
    recorder.recording = false;
    std::vector<Frame> frames = std::move(recorder.frames);
    frames.erase(std::remove_if(frames.begin(), frames.end(), [](const Frame& f) { return f.empty(); }), frames.end());
    MarkHiddenClears(frames);
    return frames;
}

void CompareRasterisers(benchmark::State& state, const std::vector<Frame>& frames) {
    if (frames.empty()) {
        state.SkipWithError("nothing was drawn");
        return;
    }
    std::vector<uint32_t> before(static_cast<size_t>(kWidth) * kHeight), plain(before.size()), now(before.size());
    std::vector<double> beforeTime(frames.size()), plainTime(frames.size()), nowTime(frames.size());
    int worst = 0, worstPlain = 0;
    for (auto _ : state) {
        for (size_t f = 0; f < frames.size(); ++f) {
            const auto t0 = Clock::now();
            Replay<baseline::SoftwareRasterizer>(frames[f], before);
            const auto t1 = Clock::now();
            Replay<PlainRasterizer>(frames[f], plain);
            const auto t2 = Clock::now();
            Replay<SoftwareRasterizer>(frames[f], now, true);
            const auto t3 = Clock::now();
            beforeTime[f] += std::chrono::duration<double, std::milli>(t1 - t0).count();
            plainTime[f] += std::chrono::duration<double, std::milli>(t2 - t1).count();
            nowTime[f] += std::chrono::duration<double, std::milli>(t3 - t2).count();
            worst = std::max(worst, WorstChannel(before, now));
            worstPlain = std::max(worstPlain, WorstChannel(plain, now));
        }
    }
    const double runs = static_cast<double>(state.iterations());
    double beforeSum = 0, plainSum = 0, nowSum = 0;
    for (size_t f = 0; f < frames.size(); ++f) beforeSum += beforeTime[f], plainSum += plainTime[f], nowSum += nowTime[f];
    size_t calls = 0, intoTargets = 0, clearsLeftOut = 0;
    for (const Frame& f : frames)
        for (const RasterCall& c : f) ++calls, intoTargets += c.target != nullptr, clearsLeftOut += c.hiddenClear;
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["calls_per_frame"] = static_cast<double>(calls) / static_cast<double>(frames.size());
    state.counters["into_targets_per_frame"] = static_cast<double>(intoTargets) / static_cast<double>(frames.size());
    state.counters["clears_left_out"] = static_cast<double>(clearsLeftOut);
    Report(state, "before", beforeTime, runs);
    Report(state, "plain", plainTime, runs);
    Report(state, "after", nowTime, runs);
    state.counters["speedup"] = beforeSum / nowSum;
    state.counters["speedup_vs_plain"] = plainSum / nowSum;
    state.counters["worst_channel_diff"] = worst;
    state.counters["worst_channel_diff_plain"] = worstPlain;
    if (std::getenv("SKYSUMS_RASTER_DETAIL")) PrintHeaviestFrames(frames, nowTime, runs);
}

void BM_FinalRainRasterBeforeAfter(benchmark::State& state) {
    auto runtime = StartFinalRain();
    if (!runtime) {
        state.SkipWithError("the task level could not be started");
        return;
    }
    CompareRasterisers(state, RecordFrames(*runtime, kRainFrames));
    runtime->Finish();
}
BENCHMARK(BM_FinalRainRasterBeforeAfter)->Iterations(5)->Unit(benchmark::kMillisecond);

// The level's closing close-up, two seconds of it, started on a level that has settled.
void BM_ClosingZoomRasterBeforeAfter(benchmark::State& state) {
    auto runtime = StartLevel();
    if (!runtime) {
        state.SkipWithError("the task level could not be started");
        return;
    }
    for (int i = 0; i < 120; ++i) runtime->Frame();
    // The zoom rasterises the art at new sizes as it goes: the recorded draws need every raster
    // they name kept until they are drawn again.
    Texture::SetRasterBudget(size_t{2} << 30);
    runtime->world().bus().Post(nullptr, "ZoomInCameraStart");
    CompareRasterisers(state, RecordFrames(*runtime, 120));
    runtime->Finish();
    Texture::SetRasterBudget(Texture::kRasterBudgetBytes);
}
BENCHMARK(BM_ClosingZoomRasterBeforeAfter)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
