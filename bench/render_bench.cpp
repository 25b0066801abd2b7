// Cost of drawing a busy scene with SDL's software renderer at 720 x 1280: a background of 1,600
// still tiles, 100 moving and turning sprites, 20 outlined number labels riding on them, 300
// live particles and 50 falling balloons with physics bodies.
// The game update (moving things) and the drawing are measured apart, and the whole frame with
// and without the kept picture of still renderers, and through SDL's own software renderer.
//
// The scene is built from parts; a new kind of load is one more function in ScenePart().
#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/camera.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/render/texture.h"
#include "engine/runtime/render_module.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace engine;

constexpr int kWidth = 720, kHeight = 1280;
constexpr float kDt = 1.0f / 60;

// Circles about, turning, as the drifting balloons do.
class Drifter final : public Component {
    ENGINE_COMPONENT(Drifter)
public:
    Vec2 centre;
    float phase = 0;
    void Update() override {
        phase += kDt;
        transform().SetPosition({centre.x + 1.5f * std::cos(phase), centre.y + 1.5f * std::sin(phase), 0});
        transform().Rotate(45 * kDt);
    }
};

// A soft round picture with alpha, like the balloon art.
std::shared_ptr<Sprite> Disc(int side, Color color) {
    auto t = Texture::Create(side, side);
    const float r = side / 2.0f;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
            t->SetPixel(x, y, {color.r, color.g, color.b, std::clamp(1.2f - d, 0.0f, 1.0f)});
        }
    }
    t->Apply();
    return Sprite::Create(t, {0, 0, static_cast<float>(side), static_cast<float>(side)}, {0.5f, 0.5f}, 100);
}

std::shared_ptr<Sprite> Tile(Color color) {
    auto t = Texture::Create(18, 32, color);
    for (int x = 0; x < 18; ++x) t->SetPixel(x, 0, {0, 0, 0, 0.3f});  // a soft seam, so it blends
    t->Apply();
    return Sprite::Create(t, {0, 0, 18, 32}, {0.5f, 0.5f}, 80);
}

struct Scene {
    World world;
    RenderSystem* render = nullptr;
    std::vector<GameObject*> movers;
};

// The background grid: 40 x 40 tiles covering the view, on the "Background" layer, a quarter
// turn at random as the game's background builder does.
void AddBackground(Scene& s) {
    const std::shared_ptr<Sprite> tiles[3] = {Tile({0.43f, 0.78f, 1, 1}), Tile({0.5f, 0.8f, 1, 1}),
                                              Tile({0.84f, 0.95f, 1, 0.9f})};
    for (int c = 0; c < 40; ++c) {
        for (int r = 0; r < 40; ++r) {
            GameObject* o = s.world.CreateObject("Tile");
            o->transform().SetPosition({-4.5f + 0.225f * (c + 0.5f), -8 + 0.4f * (r + 0.5f), 0});
            o->transform().SetLocalRotation(180.0f * ((c * 7 + r * 3) % 2));
            auto* sr = o->AddComponent<SpriteRenderer>();
            sr->SetSprite(tiles[(c + r) % 3]);
            sr->sortingLayerName = "Background";
        }
    }
}

void AddMovers(Scene& s) {
    const std::shared_ptr<Sprite> disc = Disc(64, {1, 1, 1, 1});
    for (int i = 0; i < 100; ++i) {
        GameObject* o = s.world.CreateObject("Mover");
        auto* d = o->AddComponent<Drifter>();
        d->centre = {-3 + 0.6f * (i % 10), -6 + 1.3f * (i / 10)};
        d->phase = 0.37f * i;
        auto* sr = o->AddComponent<SpriteRenderer>();
        sr->SetSprite(disc);
        sr->color = {0.2f + 0.008f * i, 0.5f, 1 - 0.008f * i, 1};
        s.movers.push_back(o);
    }
}

void AddLabels(Scene& s) {
    for (int i = 0; i < 20; ++i) {
        GameObject* o = s.world.CreateObject("Label", &s.movers[i * 5]->transform());
        auto* t = o->AddComponent<TextMesh>();
        t->text = std::to_string(i * 5 + 3);
        t->characterSize = 0.3f;
        t->outlineWidth = 0.08f;
        t->sortingOrder = 1;
    }
}

// Three bursts of 100 particles each, living long enough to stay 300 while measured.
void AddParticles(Scene& s) {
    for (int i = 0; i < 3; ++i) {
        GameObject* o = s.world.CreateObject("Sparks");
        o->transform().SetPosition({-2.0f + 2.0f * i, 2, 0});
        auto* ps = o->AddComponent<ParticleSystem>();
        ps->startLifetime = 1000;
        ps->startSpeed = 0.3f;
        ps->startColor = Color{1, 0.6f, 0.2f, 1};
        ps->emission.rateOverTime = 0;
        ps->maxParticles = 100;
        ps->Emit(100);
    }
}

// Balloons that fall under gravity, as the rain's do; the floor catches them so they stay in view.
void AddBodies(Scene& s) {
    const std::shared_ptr<Sprite> disc = Disc(48, {1, 1, 1, 1});
    GameObject* floor = s.world.CreateObject("Floor");
    floor->transform().SetPosition({0, -7, 0});
    floor->transform().SetLocalScale({20, 1, 1});
    floor->AddComponent<CircleCollider2D>()->radius = 0.5f;
    for (int i = 0; i < 50; ++i) {
        GameObject* o = s.world.CreateObject("Falling");
        o->transform().SetPosition({-4 + 0.16f * i, 6.0f + 0.05f * (i % 7), 0});
        o->AddComponent<Rigidbody2D>();
        o->AddComponent<CircleCollider2D>()->radius = 0.25f;
        auto* sr = o->AddComponent<SpriteRenderer>();
        sr->SetSprite(disc);
        sr->color = {1, 0.3f, 0.3f, 1};
    }
}

// Each part adds one kind of load to the scene.
const std::vector<std::function<void(Scene&)>>& SceneParts() {
    static const std::vector<std::function<void(Scene&)>> parts = {AddBackground, AddMovers, AddLabels,
                                                                          AddParticles, AddBodies};
    return parts;
}

enum class Device { Processor, SdlSoftware };

std::unique_ptr<Scene> MakeScene(bool keepStill, Device device = Device::Processor) {
    auto s = std::make_unique<Scene>();
    RegisterRenderTypes();
    if (device == Device::SdlSoftware) {
        auto sdl = RenderDevice::CreateSdlInMemory(kWidth, kHeight);
        if (!sdl) std::fprintf(stderr, "no SDL device: %s\n", sdl.error().c_str());
        s->render = &InstallRenderer(s->world, sdl ? std::move(*sdl) : nullptr);
    } else
        s->render = &InstallRenderer(s->world, RenderSettings{kWidth, kHeight});
    s->render->SetStaticCaching(keepStill);
    Camera* camera = s->world.CreateObject("Main Camera")->AddComponent<Camera>();
    camera->orthographicSize = 8;
    for (const auto& part : SceneParts()) part(*s);
    for (int i = 0; i < 10; ++i) s->world.Frame(kDt);  // settle: rasters made, still things kept
    return s;
}

void ReportFrame(benchmark::State& state, const Scene& s) {
    const auto& stats = s.render->lastFrameStats();
    state.counters["drawn"] = stats.renderersDrawn;
    state.counters["kept"] = stats.renderersCached;
}

// The game's side of a frame: behaviours move things; nothing is drawn.
void BM_SceneUpdate(benchmark::State& state) {
    auto s = MakeScene(true);
    s->render->SetDrawEveryFrame(false);
    for (auto _ : state) s->world.Frame(kDt);
}
BENCHMARK(BM_SceneUpdate)->Unit(benchmark::kMillisecond);

// The drawing of a frame, with the kept picture of the still background (1) or without (0).
void BM_SceneDraw(benchmark::State& state) {
    auto s = MakeScene(state.range(0) != 0);
    s->render->SetDrawEveryFrame(false);
    for (auto _ : state) {
        state.PauseTiming();
        s->world.Frame(kDt);
        state.ResumeTiming();
        s->render->RenderFrame();
    }
    ReportFrame(state, *s);
}
BENCHMARK(BM_SceneDraw)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The same drawing through SDL's own software renderer, for comparison.
void BM_SceneDrawSdlSoftware(benchmark::State& state) {
    auto s = MakeScene(true, Device::SdlSoftware);
    s->render->SetDrawEveryFrame(false);
    for (auto _ : state) {
        state.PauseTiming();
        s->world.Frame(kDt);
        state.ResumeTiming();
        s->render->RenderFrame();
    }
    ReportFrame(state, *s);
}
BENCHMARK(BM_SceneDrawSdlSoftware)->Unit(benchmark::kMillisecond);

void BM_SceneFrame(benchmark::State& state) {
    auto s = MakeScene(true);
    for (auto _ : state) s->world.Frame(kDt);
    ReportFrame(state, *s);
}
BENCHMARK(BM_SceneFrame)->Unit(benchmark::kMillisecond);

}  // namespace
