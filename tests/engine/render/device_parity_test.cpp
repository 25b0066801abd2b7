// The processor device and SDL's renderer draw the same picture: the same scene through both,
// compared pixel by pixel (edges of smoothed shapes may differ a little).
#include "render_fixture.h"

#include "engine/render/gui.h"
#include "engine/render/painter.h"
#include "engine/render/render_device.h"

#include <cstdlib>
#include <vector>

using namespace engine;

namespace {

// Draws one scene through the processor device and through SDL's renderer in memory and compares
// the two pictures. DrawScene builds a world around the device it is given, runs some frames and
// reads the last one back; Cover adds a GUI rectangle, so that sprites, text, GUI and an overlay
// all take part. The test then counts, in both directions, the pixels that find no close colour
// nearby.
class Cover final : public Component {
    ENGINE_COMPONENT(Cover)
public:
    std::shared_ptr<Texture> white = Texture::Create(2, 2, Color::White());
    void OnGUI() override { GUI::DrawTexture({10, 150, 80, 30}, white.get(), {0, 0, 0, 0.5f}, 0); }
};

// Takes over the device and ends with its world, so the two runs share no device; only the pixels
// come back.
std::vector<uint32_t> DrawScene(std::unique_ptr<RenderDevice> device) {
    World world;
    Assets::SetRoot(render_testing::kFixtures);
    RegisterRenderTypes();
    RenderSystem& render = InstallRenderer(world, std::move(device));
    Camera* camera = world.CreateObject("Main Camera")->AddComponent<Camera>();
    // The view is 20 units high on 200 pixels, so a unit is 10 pixels: "Turned" at x 2 has its
    // centre 20 pixels right of the middle.
    camera->orthographicSize = 10;
    camera->backgroundColor = {0.43f, 0.78f, 1, 1};
    auto add = [&](const char* name, Vec3 at, float turn, Vec3 scale, Color color, const char* art = "ring.svg") {
        GameObject* o = world.CreateObject(name);
        o->transform().SetPosition(at);
        o->transform().SetLocalRotation(turn);
        o->transform().SetLocalScale(scale);
        auto* r = o->AddComponent<SpriteRenderer>();
        r->sprite.SetPath(art);
        r->color = color;
        return r;
    };
    add("Still", {-2, 5, 0}, 0, {5, 5, 1}, Color::White())->sortingLayerName = "Background";
    add("Turned", {2, 0, 0}, 30, {8, 8, 1}, {1, 1, 1, 0.8f});
    add("Mirrored", {-2, -5, 0}, 0, {-100, 100, 1}, {1, 0.8f, 0.8f, 1}, "corners.png");  // 40 x 20 px
    auto* label = world.CreateObject("Label")->AddComponent<TextMesh>();
    label->text = "7 + 5";
    label->characterSize = 3;
    label->outlineWidth = 0.08f;
    label->outlineColor = {0, 0, 0, 1};
    label->transform().SetPosition({0, -8, 0});
    world.CreateObject("Cover")->AddComponent<Cover>();
    render.AddOverlayDrawer(0, [](Painter& p) { p.FillRect({60, 10, 30, 20}, {1, 1, 0, 0.6f}); });
    // Goes three frames past kSettleFrames, so the picture compared is a later one, not the first.
    for (int i = 0; i < RenderSystem::kSettleFrames + 3; ++i) world.Frame(1.0f / 60);
    std::vector<uint32_t> pixels(100 * 200);
    render.device()->SetTarget(nullptr);
    // EXPECT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(render.device()->ReadPixels(0, 0, 100, 200, pixels.data()));
    return pixels;
}

TEST(DeviceParityTest, ProcessorAndSdlDrawTheSamePicture) {
    auto sdl = RenderDevice::CreateSdlInMemory(100, 200);
    ASSERT_TRUE(sdl) << sdl.error();
    EXPECT_FALSE((*sdl)->drawsIntoTexturePixels());
    const std::vector<uint32_t> a = DrawScene(RenderDevice::CreateHeadless(100, 200));
    const std::vector<uint32_t> b = DrawScene(std::move(*sdl));
    // A pixel matches when the other picture has a close colour at it or next to it: smoothed
    // edges round to different sides, but nothing may be missing, moved or of another colour.
    auto difference = [](uint32_t p, uint32_t q) {
        // The largest difference among the three colour channels; alpha is left out.
        int worst = 0;
        for (int ch = 0; ch < 3; ++ch)
            worst = std::max(worst, std::abs(static_cast<int>((p >> (8 * ch)) & 0xFF) - static_cast<int>((q >> (8 * ch)) & 0xFF)));
        return worst;
    };
    auto unmatched = [&](const std::vector<uint32_t>& from, const std::vector<uint32_t>& to) {
        int n = 0;
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 100; ++x) {
                // Starts at the worst value and takes the best of up to nine neighbours; at the
                // picture's border those outside are skipped.
                int best = 255;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (x + dx >= 0 && x + dx < 100 && y + dy >= 0 && y + dy < 200)
                            best = std::min(best, difference(from[y * 100 + x], to[(y + dy) * 100 + x + dx]));
                // A difference of 24 still matches, 25 does not.
                n += best > 24 ? 1 : 0;
            }
        }
        return n;
    };
    // Both directions are needed: a thin line only in b leaves each pixel of a with a matching
    // neighbour, and only the search from b finds it. The limit is 40 of 20000 pixels.
    EXPECT_LT(unmatched(a, b), 40);
    EXPECT_LT(unmatched(b, a), 40);
}

}  // namespace
