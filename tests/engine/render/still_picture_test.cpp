// Renderers that stand still are drawn once into a kept picture; whatever changes must show at
// once, and the frames must be the same as without the kept picture.
#include "render_fixture.h"

#include "engine/platform/screen.h"
#include "engine/render/painter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

using namespace engine;
using render_testing::Near;

namespace {

class StillPictureTest : public render_testing::RenderTest {
protected:
    std::vector<uint32_t> Frame() {
        RenderDevice& device = *render->device();
        std::vector<uint32_t> pixels(static_cast<size_t>(device.width()) * device.height());
        device.SetTarget(nullptr);
        EXPECT_TRUE(device.ReadPixels(0, 0, device.width(), device.height(), pixels.data()));
        for (uint32_t& p : pixels) p |= 0xFF000000u;
        return pixels;
    }
    // A background of still tiles with a mover above it.
    void BuildScene() {
        for (int i = 0; i < 10; ++i) {
            SpriteRenderer* tile = AddSprite("Tile" + std::to_string(i), Color::White(),
                                             {-4.5f + i, -4.0f + 0.5f * i, 0}, 20);
            tile->color = {0.1f * i, 0.5f, 0.2f, 1};
            tile->sortingLayerName = "Background";
        }
        mover = AddSprite("Mover", {1, 0, 0, 1}, {0, 0, 0});
    }
    SpriteRenderer* mover = nullptr;
};

TEST_F(StillPictureTest, StillRenderersJoinTheKeptPictureAfterSettling) {
    BuildScene();
    Frames();
    EXPECT_EQ(render->lastFrameStats().renderersCached, 0);
    Frames(RenderSystem::kSettleFrames + 1);
    const auto& stats = render->lastFrameStats();
    EXPECT_EQ(stats.renderersCached, 11);
    EXPECT_EQ(stats.renderersDrawn, 0);
    Frames(3);
    EXPECT_EQ(render->lastFrameStats().cacheRebuilds, 0) << "nothing changed, nothing redrawn";
}

TEST_F(StillPictureTest, AMoverAboveTheStillOnesIsDrawnEveryFrameOnTop) {
    BuildScene();
    for (int i = 0; i < 10; ++i) {
        mover->transform().SetPosition({-2 + 0.4f * i, 0, 0});
        Frames();
    }
    const auto& stats = render->lastFrameStats();
    EXPECT_EQ(stats.renderersCached, 10);
    EXPECT_EQ(stats.renderersDrawn, 1);
    EXPECT_EQ(stats.cacheRebuilds, 0);
    EXPECT_EQ(stats.partialCopies, 1) << "only where the mover was is put back";
    EXPECT_TRUE(Near(At({1.6f, 0, 0}), {1, 0, 0}));
    EXPECT_FALSE(Near(At({0.9f, 0, 0}), {1, 0, 0})) << "no trail where it was a frame ago";
}

TEST_F(StillPictureTest, ChangesToAKeptRendererShowOnTheNextFrame) {
    BuildScene();
    Frames(RenderSystem::kSettleFrames + 2);
    SpriteRenderer* tile = world.Find("Tile3")->GetComponent<SpriteRenderer>();
    const Vec3 at = tile->transform().position() + Vec3{-0.8f, 0.8f, 0};  // a corner only it covers
    ASSERT_FALSE(Near(At(at), {1, 1, 1}));
    struct Step {
        const char* what;
        std::function<void()> change;
        Color expected;
    };
    const std::vector<Step> steps = {
        {"colour", [&] { tile->color = {1, 1, 1, 1}; }, {1, 1, 1}},
        {"hidden", [&] { tile->SetEnabled(false); }, kSky},
        {"shown", [&] { tile->SetEnabled(true); }, {1, 1, 1}},
        {"moved away", [&] { tile->transform().SetPosition({-20, 0, 0}); }, kSky},
    };
    for (const Step& step : steps) {
        Frames(RenderSystem::kSettleFrames + 1);  // kept again
        step.change();
        Frames();
        EXPECT_TRUE(Near(At(at), step.expected)) << step.what;
    }
}

TEST_F(StillPictureTest, ARemovedRendererLeavesTheKeptPicture) {
    BuildScene();
    Frames(RenderSystem::kSettleFrames + 2);
    GameObject* tile = world.Find("Tile0");
    const Vec3 at = tile->transform().position() + Vec3{-0.3f, -0.8f, 0};  // a corner no other tile covers
    ASSERT_FALSE(Near(At(at), kSky));
    world.Destroy(tile);
    Frames(2);
    EXPECT_TRUE(Near(At(at), kSky));
}

TEST_F(StillPictureTest, MovingTheCameraRedrawsTheKeptPicture) {
    BuildScene();
    Frames(RenderSystem::kSettleFrames + 2);
    const Color before = At({-1.5f, -2.5f, 0});
    cameraObject->transform().SetPosition({-2, 0, 0});
    Frames();
    EXPECT_EQ(render->lastFrameStats().cacheRebuilds, 0) << "while the camera moves, straight to the screen";
    EXPECT_EQ(render->lastFrameStats().renderersCached, 0);
    EXPECT_TRUE(Near(At({-1.5f, -2.5f, 0}), before));
    EXPECT_TRUE(Near(At({-6.5f, -4.5f, 0}), kSky));
    Frames();
    EXPECT_EQ(render->lastFrameStats().cacheRebuilds, 0) << "one frame standing may be a pause in a zoom";
    EXPECT_EQ(render->lastFrameStats().renderersCached, 0);
    Frames();
    EXPECT_EQ(render->lastFrameStats().cacheRebuilds, 1) << "once it stands a second frame, kept again";
    EXPECT_EQ(render->lastFrameStats().renderersCached, 10) << "the last tile is out of view now";
    EXPECT_TRUE(Near(At({-1.5f, -2.5f, 0}), before));
    EXPECT_TRUE(Near(At({-6.5f, -4.5f, 0}), kSky));
    // Back where the kept picture was made: it is copied at once, not drawn again.
    cameraObject->transform().SetPosition({0, 0, 0});
    Frames();
    EXPECT_EQ(render->lastFrameStats().cacheRebuilds, 0);
    EXPECT_EQ(render->lastFrameStats().renderersCached, 0) << "made for the other place";
    cameraObject->transform().SetPosition({-2, 0, 0});
    Frames();
    EXPECT_EQ(render->lastFrameStats().cacheRebuilds, 0) << "the picture held is for this place";
    EXPECT_EQ(render->lastFrameStats().renderersCached, 10);
    EXPECT_TRUE(Near(At({-1.5f, -2.5f, 0}), before));
    EXPECT_TRUE(Near(At({-6.5f, -4.5f, 0}), kSky));
}

TEST_F(StillPictureTest, FramesAreTheSameWithAndWithoutTheKeptPicture) {
    BuildScene();
    SpriteRenderer* glass = AddSprite("Glass", Color::White(), {1, 1, 0}, 30);
    glass->color = {1, 1, 1, 0.4f};
    glass->sortingLayerName = "Background";
    glass->sortingOrder = 5;
    // An overlay that covers a band on a few frames only, so the band must be put back after.
    int frameNumber = 0;
    render->AddOverlayDrawer(0, [&](Painter& p) {
        if (frameNumber % 5 == 2) p.FillRect({0, 60, 100, 30}, {1, 1, 0, 0.7f});
    });
    auto script = [&](int frame) {
        frameNumber = frame;
        mover->transform().SetPosition({-3 + 0.3f * frame, 1, 0});
        if (frame == 6) world.Find("Tile2")->transform().SetLocalRotation(30);
        if (frame == 12) glass->color = {0, 1, 0, 0.6f};
    };
    std::vector<std::vector<uint32_t>> kept, plain;
    for (int f = 0; f < 20; ++f) {
        script(f);
        Frames();
        kept.push_back(Frame());
    }
    ASSERT_GT(render->lastFrameStats().renderersCached, 0);
    render->SetStaticCaching(false);
    // The same frames again from the same state.
    world.Find("Tile2")->transform().SetLocalRotation(0);
    glass->color = {1, 1, 1, 0.4f};
    for (int f = 0; f < 20; ++f) {
        script(f);
        Frames();
        plain.push_back(Frame());
    }
    EXPECT_EQ(render->lastFrameStats().renderersCached, 0);
    for (int f = 0; f < 20; ++f) {
        int differ = 0, first = -1;
        for (size_t i = 0; i < kept[f].size(); ++i) {
            if (kept[f][i] != plain[f][i]) {
                if (first < 0) first = static_cast<int>(i);
                ++differ;
            }
        }
        EXPECT_EQ(differ, 0) << "frame " << f << ", first at x " << first % 100 << " y " << first / 100 << ": "
                             << std::hex << (first >= 0 ? kept[f][first] : 0) << " vs "
                             << (first >= 0 ? plain[f][first] : 0);
    }
}

}  // namespace

namespace {

// The frames of `script` (frame number -> the state of that frame) drawn with and without the
// kept picture, and what the kept one drew into the picture each frame.
struct KeptAndPlain {
    std::vector<std::vector<uint32_t>> kept, plain;
    std::vector<int> layersDrawn;
    std::vector<int> cached;  // renderers in the kept picture, per frame
};

class KeptPictureLayersTest : public StillPictureTest {
protected:
    KeptAndPlain Run(int frames, const std::function<void(int)>& script) {
        KeptAndPlain out;
        for (int pass = 0; pass < 2; ++pass) {
            render->SetStaticCaching(pass == 0);
            for (int f = 0; f < frames; ++f) {
                script(f);
                Frames();
                (pass == 0 ? out.kept : out.plain).push_back(Frame());
                if (pass == 0) out.layersDrawn.push_back(render->lastFrameStats().keptLayersDrawn);
                if (pass == 0) out.cached.push_back(render->lastFrameStats().renderersCached);
            }
        }
        return out;
    }
    static void ExpectSameFrames(const KeptAndPlain& run) {
        for (size_t f = 0; f < run.kept.size(); ++f) {
            size_t differ = 0;
            for (size_t i = 0; i < run.kept[f].size(); ++i) differ += run.kept[f][i] != run.plain[f][i];
            EXPECT_EQ(differ, 0u) << "pixels differ in frame " << f;
        }
    }
};

// A tile near the top of the kept part changes now and then (as a bird that settles on a perch
// and flies off again): the picture is remade from the tiles below it, not from nothing, and
// every frame is the same as one drawn without the kept picture.
TEST_F(KeptPictureLayersTest, ATileThatComesAndGoesIsRedrawnOnTopOfTheOnesBelow) {
    BuildScene();
    SpriteRenderer* blinking = world.Find("Tile8")->GetComponent<SpriteRenderer>();
    SpriteRenderer* low = world.Find("Tile1")->GetComponent<SpriteRenderer>();
    const Vec3 perch = blinking->transform().position();
    const Color lowColor = low->color;
    const auto changed = [](int f, int from, int to) { return f >= from && f < to; };
    const KeptAndPlain run = Run(60, [&](int f) {
        mover->transform().SetPosition({-3 + 0.1f * f, -4 + 0.15f * f, 0});
        const bool away = changed(f, 10, 11) || changed(f, 20, 22) || changed(f, 30, 31) || changed(f, 50, 51);
        blinking->transform().SetPosition(away ? perch + Vec3{1.5f, 2, 0} : perch);
        // A tile below the floor: the picture has to be drawn from the background up again.
        low->color = changed(f, 40, 41) ? Color{1, 0, 1, 1} : lowColor;
    });
    ExpectSameFrames(run);
    // Frame 10 draws 8 tiles into the picture (and keeps them as the floor), frame 14 puts the
    // two top ones back on; from then on only those two are drawn.
    EXPECT_EQ(run.layersDrawn[10], 8);
    EXPECT_EQ(run.layersDrawn[14], 2);
    EXPECT_EQ(run.layersDrawn[20], 0) << "the floor is copied, nothing drawn";
    EXPECT_EQ(run.layersDrawn[25], 2);
    EXPECT_EQ(run.layersDrawn[30], 0);
    EXPECT_EQ(run.layersDrawn[40], 1) << "below the floor: from the background, one tile (the new floor)";
    EXPECT_EQ(run.layersDrawn[44], 9);
    EXPECT_EQ(run.layersDrawn[50], 7) << "on the one-tile floor, which stays as it is";
}


// A square that does not say where it paints.
class UnboundedTile final : public Renderer {
    ENGINE_COMPONENT(UnboundedTile)
public:
    Rect worldBounds() const override {
        const Vec3 p = transform().position();
        return {p.x - 4, p.y - 4, 8, 8};
    }
    void Draw(Painter& painter, const Affine2D& worldToScreen) override {
        painter.DrawSprite(*square, worldToScreen * transform().WorldMatrix(), color);
    }
    uint64_t DrawState() const override { return color.r > 0.5f ? 1 : 2; }
    std::shared_ptr<Sprite> square = render_testing::SolidSprite({1, 1, 1, 0.6f}, 20, 20);
    Color color = Color::White();
};

constexpr size_t kWholePicture = 100 * 200;

struct FloorCase {
    const char* what;
    int extraSize;      // a further tile at the top that comes and goes (0: none)
    bool extraBounded;  // it says where it paints
    size_t leastKept, mostKept;  // the most pixels kept for the floor at any frame lies in here
};

void PrintTo(const FloorCase& c, std::ostream* os) { *os << c.what; }

class KeptFloorTest : public KeptPictureLayersTest, public ::testing::WithParamInterface<FloorCase> {};

// The floor lies in the kept picture itself: only where the layers drawn over it paint is kept,
// and put back in the opposite order. Two overlapping tiles at the top come and go in turns and
// together, one joining the picture while the other is in it; every frame is the same as one
// drawn without the kept picture. A layer that may paint anywhere, or one too big for parts,
// keeps the whole picture instead.
TEST_P(KeptFloorTest, KeepsOnlyWhatTheLayersOverItCover) {
    const FloorCase& c = GetParam();
    BuildScene();
    SpriteRenderer* eight = world.Find("Tile8")->GetComponent<SpriteRenderer>();
    SpriteRenderer* nine = world.Find("Tile9")->GetComponent<SpriteRenderer>();
    Color* extra = nullptr;
    if (c.extraSize > 0) {
        GameObject* o = world.CreateObject("Extra");
        o->transform().SetPosition({2, 3, 0});
        Renderer* r = nullptr;
        if (c.extraBounded) {
            auto* sprite = o->AddComponent<SpriteRenderer>();
            sprite->SetSprite(render_testing::SolidSprite({1, 1, 1, 0.6f}, c.extraSize, c.extraSize));
            extra = &sprite->color;
            r = sprite;
        } else {
            auto* tile = o->AddComponent<UnboundedTile>();
            extra = &tile->color;
            r = tile;
        }
        r->sortingLayerName = "Background";
    }
    const Vec3 eightAt = eight->transform().position(), nineAt = nine->transform().position();
    const auto in = [](int f, int from, int to) { return f >= from && f < to; };
    size_t most = 0;
    const KeptAndPlain run = Run(80, [&](int f) {
        mover->transform().SetPosition({-3 + 0.1f * f, -4 + 0.15f * f, 0});
        const bool eightAway = in(f, 20, 21) || in(f, 40, 41) || in(f, 60, 61);
        const bool nineAway = in(f, 10, 11) || in(f, 40, 41) || in(f, 52, 53);
        eight->transform().SetPosition(eightAway ? eightAt + Vec3{0, 2.5f, 0} : eightAt);
        nine->transform().SetPosition(nineAway ? nineAt + Vec3{-0.5f, 3, 0} : nineAt);
        eight->color = in(f, 30, 80) ? Color{1, 1, 1, 1} : Color{0.8f, 0.5f, 0.2f, 1};
        if (extra) *extra = in(f, 66, 67) ? Color{0.2f, 0.9f, 0.9f, 1} : Color{0.9f, 0.9f, 0.1f, 1};
        most = std::max(most, render->floorPixels());
    });
    ExpectSameFrames(run);
    EXPECT_GE(most, c.leastKept);
    EXPECT_LE(most, c.mostKept);
}

INSTANTIATE_TEST_SUITE_P(
    Floors, KeptFloorTest,
    ::testing::Values(FloorCase{"two small tiles", 0, true, 20 * 20, 4 * 26 * 26},
                      FloorCase{"a tile that may paint anywhere", 20, false, kWholePicture, kWholePicture + 4 * 26 * 26},
                      FloorCase{"a tile bigger than a quarter", 80, true, kWholePicture, kWholePicture + 4 * 26 * 26}),
    [](const ::testing::TestParamInfo<FloorCase>& info) {
        std::string name;
        for (const char* p = info.param.what; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

// The window changes size while a floor is kept: the picture is made afresh at the new size (the
// parts kept for the floor belong to the old picture), a new floor is kept in it, and every frame
// is the one drawn without the kept picture.
TEST_F(KeptPictureLayersTest, AResizedWindowMakesItsFloorAfresh) {
    BuildScene();
    SpriteRenderer* eight = world.Find("Tile8")->GetComponent<SpriteRenderer>();
    const Vec3 perch = eight->transform().position();
    const auto size = [&](int w, int h) {
        if (render->device()->width() == w && render->device()->height() == h) return;
        render->device()->Resize(w, h);
        Screen::SetSize(w, h);
        render->RequestRedraw();
    };
    size_t keptBefore = 0, keptAfter = 0;
    const KeptAndPlain run = Run(60, [&](int f) {
        if (f < 30) size(100, 200);
        else size(140, 160);
        mover->transform().SetPosition({-3 + 0.1f * f, -4 + 0.15f * f, 0});
        const bool away = f == 10 || f == 20 || f == 40 || f == 50;
        eight->transform().SetPosition(away ? perch + Vec3{0.5f, 2, 0} : perch);
        (f < 30 ? keptBefore : keptAfter) = std::max(f < 30 ? keptBefore : keptAfter, render->floorPixels());
    });
    size(100, 200);
    ExpectSameFrames(run);
    EXPECT_EQ(run.kept[59].size(), 140u * 160u);
    EXPECT_GT(keptBefore, 0u);
    EXPECT_GT(keptAfter, 0u);
    EXPECT_LT(keptAfter, 140u * 160u / 4) << "a new floor of parts, not the whole picture";
    EXPECT_EQ(run.layersDrawn[50], 0) << "the floor is put back, nothing drawn";
}

// A crowd of overlapping movers (a balloon rain): where they were is put back from the kept
// picture once, not once per box, and no trail is left anywhere.
TEST_F(KeptPictureLayersTest, WhereACrowdOfMoversWasIsPutBack) {
    BuildScene();
    std::vector<SpriteRenderer*> crowd;
    for (int i = 0; i < 16; ++i) crowd.push_back(AddSprite("Balloon" + std::to_string(i), {1, 0.5f, 0, 0.8f}, {}, 40));
    int partial = 0;
    const KeptAndPlain run = Run(24, [&](int f) {
        const float t = static_cast<float>(f);
        for (size_t i = 0; i < crowd.size(); ++i) {
            const float k = static_cast<float>(i);
            crowd[i]->transform().SetPosition({-2 + 0.17f * t + 0.07f * k, 6 - 0.5f * t - 0.09f * k, 0});
        }
        partial += render->lastFrameStats().partialCopies;
    });
    ExpectSameFrames(run);
    EXPECT_GE(partial, 15) << "the movers' boxes add up to most of the view, their bands do not";
}


// A camera that zooms for a while (as at a level's end) draws straight to the screen meanwhile,
// and keeps its picture again once it stands.
TEST_F(KeptPictureLayersTest, AZoomingCameraDrawsStraightToTheScreen) {
    BuildScene();
    std::vector<int> rebuilds;
    const KeptAndPlain run = Run(30, [&](int f) {
        camera->orthographicSize = 10 - 0.2f * static_cast<float>(std::clamp(f - 10, 0, 10));
        mover->transform().SetPosition({0.1f * static_cast<float>(f), 0, 0});
        rebuilds.push_back(render->lastFrameStats().cacheRebuilds);  // the last frame's
    });
    ExpectSameFrames(run);
    for (int f = 12; f <= 22; ++f) EXPECT_EQ(rebuilds[f], 0) << "frame " << f - 1 << " made a kept picture";
    EXPECT_EQ(run.layersDrawn[21], 0) << "one frame standing may be a pause in the zoom";
    EXPECT_EQ(run.layersDrawn[22], 10) << "kept again the second frame it stands";
}

// A zoom that steps with the fixed steps (five a second at 50 a second in frames of 1/60 s)
// stands still one frame in six: those frames draw straight too, and every frame is the same as
// one drawn from nothing.
TEST_F(KeptPictureLayersTest, AZoomThatPausesForAFrameKeepsDrawingStraight) {
    BuildScene();
    int made = 0;
    std::vector<float> sizes;
    for (int f = 0, step = 0; f < 40; ++f) {
        if (f >= 10 && f % 6 != 3) ++step;
        sizes.push_back(10 - 0.15f * static_cast<float>(std::min(step, 20)));  // moves in frames 10 to 32
    }
    const KeptAndPlain run = Run(static_cast<int>(sizes.size()), [&](int f) {
        camera->orthographicSize = sizes[static_cast<size_t>(f)];
        mover->transform().SetPosition({0.1f * static_cast<float>(f), 0, 0});
        if (f > 10 && f <= 34) made += render->lastFrameStats().cacheRebuilds;  // frames 10 to 33
    });
    ExpectSameFrames(run);
    EXPECT_EQ(made, 0) << "a kept picture made in a frame the zoom paused";
    EXPECT_GT(run.cached.back(), 0) << "kept again once the zoom is over";
}

// A sun that moves every frame and sorts below a still hill and a flag: the hill and the flag stay
// in the kept picture while the sun is clear of them, and are drawn over it once it passes
// under them. The flag is mirrored about a pivot at its edge, so it paints beside its unmirrored
// place, and that is where the sun meets it first. The hill changes colour, picture and place
// while kept. Every frame is the same as one drawn without the kept picture.
TEST_F(KeptPictureLayersTest, AStillSpriteAboveAMoverStaysKeptWhileTheyDoNotMeet) {
    BuildScene();  // ten still tiles and a still mover at the origin
    SpriteRenderer* sun = AddSprite("Sun", {1, 1, 0, 1}, {}, 10);
    sun->sortingOrder = 1;
    SpriteRenderer* flag = AddSprite("Flag", Color::White(), {1, 5, 0});
    flag->SetSprite(Sprite::Create(Texture::Create(20, 10, {1, 0, 0, 0.7f}), {0, 0, 20, 10}, {0, 0.5f}, 10));
    flag->flipX = true;  // paints from x -1 to 1, not from 1 to 3
    flag->sortingOrder = 2;
    SpriteRenderer* hill = AddSprite("Hill", Color::White(), {}, 10);
    hill->sortingOrder = 3;
    const auto green = render_testing::SolidSprite({0, 1, 0, 0.8f});
    const auto purple = render_testing::SolidSprite({0.6f, 0, 1, 0.5f}, 14, 8);
    const KeptAndPlain run = Run(40, [&](int f) {
        sun->transform().SetPosition({-4 + 0.25f * static_cast<float>(f), 5, 0});
        hill->color = f >= 12 ? Color{1, 0.5f, 0.5f, 1} : Color::White();
        hill->SetSprite(f >= 16 ? purple : green);
        hill->transform().SetPosition(f >= 20 ? Vec3{4.2f, 5.2f, 0} : Vec3{4, 5, 0});
    });
    ExpectSameFrames(run);
    // Frame f's figures are read in frame f + 1.
    EXPECT_EQ(run.cached[6], 13) << "all but the sun";
    EXPECT_EQ(run.cached[11], 12) << "the sun is under the mirrored flag";
    EXPECT_EQ(run.cached[13], 11) << "and the hill has just changed colour";
    EXPECT_EQ(run.cached[25], 13) << "the sun is between the two";
    EXPECT_EQ(run.cached[31], 12) << "the sun is under the hill";
}

// Paints a wide band about its object but promises no bounds (as a particle system may).
class Spray final : public Renderer {
    ENGINE_COMPONENT(Spray)
public:
    Rect worldBounds() const override {
        const Vec3 p = transform().position();
        return {p.x - 4, p.y - 1, 8, 2};
    }
    void Draw(Painter& painter, const Affine2D& worldToScreen) override {
        painter.DrawSprite(*band, worldToScreen * transform().WorldMatrix(), Color::White());
    }
    std::shared_ptr<Sprite> band = render_testing::SolidSprite({1, 0.5f, 0, 0.6f}, 80, 20);
};

// Whatever such a renderer comes before is drawn over it every frame, never kept.
TEST_F(KeptPictureLayersTest, WhatComesAfterARendererThatPaintsAnywhereIsNotKept) {
    BuildScene();
    GameObject* sprayer = world.CreateObject("Spray");
    sprayer->AddComponent<Spray>()->sortingOrder = 1;
    SpriteRenderer* far = AddSprite("Far", {0, 1, 0, 0.8f}, {3, 6, 0});  // the band reaches it from frame 8
    far->sortingOrder = 2;
    const KeptAndPlain run = Run(12, [&](int f) { sprayer->transform().SetPosition({0, 3 + 0.2f * static_cast<float>(f), 0}); });
    ExpectSameFrames(run);
    EXPECT_EQ(run.cached[8], 11) << "the tiles and the mover below it only";
}

}  // namespace
