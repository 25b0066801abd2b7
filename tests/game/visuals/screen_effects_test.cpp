// Whole-screen effects on a headless picture: the flash that covers the screen and removes itself,
// the end-of-level zoom of the main camera, the tinted full-screen texture and its alpha steps,
// and the snapshot of a second camera turned into a sprite.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/messages/notification_bus.h"
#include "engine/render/render_fixture.h"
#include "game/visuals/camera_fade.h"
#include "game/visuals/display_texture_full_screen.h"
#include "game/visuals/grab_texture.h"
#include "game/visuals/zoom_in_camera.h"
#include "support/recorder.h"
#include "support/trace_capture.h"

using engine::Color;
using render_testing::Near;
using testing_support::RunFrames;

namespace {

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kRed{1, 0, 0, 1};

// Builds on a rendered world with a main camera of size 10 and a sky background, drawn headless to
// a picture of 100 x 200 pixels.
class ScreenEffectsTest : public render_testing::RenderTest {
protected:
    // The centre of the 100 x 200 picture.
    Color Centre() { return render->FramePixel(50, 100); }

    template <class Flash>
    Flash* MakeFlash(float duration) {
        // As a scene does: the fields are in place before the flash wakes and switches on.
        engine::World::AwakeDeferral whole(world);
        auto* flash = world.CreateObject("Flash")->AddComponent<Flash>();
        flash->whiteTexture.Set(engine::Texture::Create(4, 4, kWhite));
        flash->duration = duration;
        // Leaving this scope ends the deferral: the flash wakes with its texture and duration set,
        // and its overlay already exists when the caller gets the pointer.
        return flash;
    }
    // How far the overlay covers the screen, from 0 for clear to 1 for full. The overlay must
    // still exist, so the tests check its reference before they read it near the end.
    float Amount(engine::GameObject* overlay) { return overlay->GetComponent<game::CameraFadeOverlay>()->amount; }

    // The whole course of a flash of 0.5 s, shared by both flash types: the amount rises to 1 in
    // the first duration, falls back in the second, and then overlay and flash are removed.
    template <class Flash>
    void FlashCoversThenUncoversThenGoes() {
        Flash* flash = MakeFlash<Flash>(0.5f);
        // References rather than plain pointers, because they turn false once their object is
        // destroyed and so can still be tested after the removal.
        engine::Ref<engine::GameObject> self = flash->gameObject();
        engine::Ref<engine::GameObject> overlay = flash->camFade;
        ASSERT_TRUE(overlay) << "the overlay goes up as soon as the flash is switched on";
        EXPECT_EQ(overlay->layer(), 9);

        RunFrames(world, 15);  // a quarter of a second: part way in
        EXPECT_GT(Amount(overlay.get()), 0.3f);
        EXPECT_LT(Amount(overlay.get()), 0.7f);
        RunFrames(world, 15);  // half a second
        EXPECT_NEAR(Amount(overlay.get()), 1.0f, 1e-4f);
        EXPECT_TRUE(Near(Centre(), kWhite)) << "the screen is covered after one duration";
        RunFrames(world, 15);
        EXPECT_GT(Amount(overlay.get()), 0.3f);
        EXPECT_LT(Amount(overlay.get()), 0.7f);
        // 59 frames in all, 0.983 s. The amount has fallen for 0.483 s of its 0.5 s, which leaves
        // about 0.033.
        RunFrames(world, 14);  // just short of a second: still there, nearly clear
        ASSERT_TRUE(self);
        ASSERT_TRUE(overlay);
        EXPECT_LT(Amount(overlay.get()), 0.05f);
        RunFrames(world, 2);  // just past a second
        EXPECT_FALSE(overlay) << "the overlay is removed after two durations";
        EXPECT_FALSE(self) << "and so is the flash itself";
        EXPECT_EQ(world.Find("Flash"), nullptr);
        // One more frame, so that the picture is drawn without the overlay before the pixel is
        // read.
        RunFrames(world, 1);
        EXPECT_TRUE(Near(Centre(), kSky));
    }
};

}  // namespace

// ---- the flash ------------------------------------------------------------------------------

TEST_F(ScreenEffectsTest, ACameraFadeCoversTheScreenInOneDurationAndIsGoneAfterTwo) {
    FlashCoversThenUncoversThenGoes<game::CameraFade>();
}

TEST_F(ScreenEffectsTest, ACameraZoomFlashesExactlyAsACameraFade) { FlashCoversThenUncoversThenGoes<game::CameraZoom>(); }

TEST_F(ScreenEffectsTest, AFlashPutsItsOverlayOnItsOwnLayer) {
    auto* flash = world.CreateObject("Flash");
    // This one is left as it was made, to read the default layer and duration.
    auto* fade = flash->AddComponent<game::CameraFade>();
    EXPECT_EQ(fade->layer, 9);
    EXPECT_FLOAT_EQ(fade->duration, 1.0f);
    auto* other = MakeFlash<game::CameraFade>(0.25f);
    // The overlay gets its layer when the flash is switched on. The flash is therefore switched
    // off before the layer is changed, and switching it on again puts up an overlay on layer 4.
    other->gameObject()->SetActive(false);
    other->layer = 4;
    other->gameObject()->SetActive(true);
    ASSERT_TRUE(other->camFade);
    EXPECT_EQ(other->camFade->layer(), 4);
}

TEST_F(ScreenEffectsTest, AFlashSwitchedOffHalfWayTakesItsOverlayWithIt) {
    auto* flash = MakeFlash<game::CameraFade>(0.5f);
    engine::Ref<engine::GameObject> first = flash->camFade;
    // A third of a second, while the overlay is still covering more and more of the screen.
    RunFrames(world, 20);
    flash->gameObject()->SetActive(false);
    // One and a half seconds, longer than the whole course of this flash. An overlay that outlived
    // the switching off would have had time to show it.
    RunFrames(world, 90);
    EXPECT_FALSE(first) << "no overlay is left behind once its flash can no longer remove it";
    flash->gameObject()->SetActive(true);
    // Read again, because switching on has made a new overlay and the first reference stays empty.
    engine::Ref<engine::GameObject> second = flash->camFade;
    ASSERT_TRUE(second);
    // 62 frames are 1.03 s, just past the two durations of 0.5 s.
    RunFrames(world, 62);
    EXPECT_FALSE(second);
    EXPECT_EQ(world.Find("Flash"), nullptr) << "the second flash runs its whole course";
}

// ---- the end-of-level zoom ------------------------------------------------------------------

TEST_F(ScreenEffectsTest, TheZoomWaitsForItsMessageThenShrinksTheViewAtItsSpeed) {
    auto* zoom = world.CreateObject("Zoom")->AddComponent<game::ZoomInCamera>();
    RunFrames(world, 60);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 10.0f) << "idle until told";
    zoom->fadeDirection = -1;  // the message always zooms in
    // The message may carry a value, as here, or none, as in the tests below; the zoom starts
    // either way. It is handled within the call, so the fields can be checked without a frame.
    engine::Bus().Post(nullptr, "ZoomInCameraStart", engine::Value(int32_t{5}));
    EXPECT_TRUE(zoom->setLevelFinishedEffect);
    EXPECT_EQ(zoom->fadeDirection, 1);
    RunFrames(world, 60);  // fifty steps of 0.02 s
    // The view loses 2.8 units in one second, which is 0.056 in each of the fifty steps.
    EXPECT_NEAR(camera->orthographicSize, 10.0f - 2.8f, 1e-3f);
}

// Further messages neither add speed nor start the zoom over: after one second the view has shrunk
// by the same 2.8 as after a single message.
TEST_F(ScreenEffectsTest, StartingTheZoomTwiceIsTheSameAsOnce) {
    world.CreateObject("Zoom")->AddComponent<game::ZoomInCamera>();
    RunFrames(world, 1);
    engine::Bus().Post(nullptr, "ZoomInCameraStart");
    engine::Bus().Post(nullptr, "ZoomInCameraStart");
    RunFrames(world, 30);
    engine::Bus().Post(nullptr, "ZoomInCameraStart");
    RunFrames(world, 30);
    EXPECT_NEAR(camera->orthographicSize, 10.0f - 2.8f, 1e-3f);
}

TEST_F(ScreenEffectsTest, TheZoomStopsAtASmallPositiveSize) {
    auto* zoom = world.CreateObject("Zoom")->AddComponent<game::ZoomInCamera>();
    RunFrames(world, 1);
    engine::Bus().Post(nullptr, "ZoomInCameraStart");
    // Set after the message, so the steps must read the speed as they run. The 120 frames are two
    // seconds, enough to bring the size from 10 down to its floor.
    zoom->fadeSpeed = 50;
    RunFrames(world, 120);
    EXPECT_GT(camera->orthographicSize, 0.0f);
    EXPECT_FLOAT_EQ(camera->orthographicSize, game::ZoomInCamera::kSmallestSize);
    RunFrames(world, 1);  // the picture still draws
    // A view of size 0 would make the projection divide by zero, and the pixel would show it as a
    // value that is not finite.
    EXPECT_TRUE(std::isfinite(Centre().r));
}

// ---- the tinted full-screen texture ---------------------------------------------------------

TEST(DisplayTextureFullScreenAlpha, StepsMoveTheAlphaWithoutClampingAndStopPastTheEnd) {
    enum class Op { Up, Down, Delay };
    struct Case {
        float start;
        Op op;
        float amount, expected;
    };
    // `AlphaUp` adds while the alpha is below 1 and `AlphaDown` subtracts while it is above 0, so
    // a step may pass the end once: 0.9 + 0.3 gives 1.2, and from 1.2 nothing moves. `setDelay`
    // adds above one half and subtracts at one half or below: 0.6 goes to 0.7, but 0.5 goes to
    // 0.4.
    const Case cases[] = {
        {0.9f, Op::Up, 0.3f, 1.2f},   {1.2f, Op::Up, 0.3f, 1.2f},  // overshoots once, then stops
        {1.0f, Op::Up, 0.1f, 1.0f},   {0.0f, Op::Up, 0.25f, 0.25f},
        {0.1f, Op::Down, 0.3f, -0.2f}, {-0.2f, Op::Down, 0.3f, -0.2f}, {0.0f, Op::Down, 0.1f, 0.0f},
        {0.5f, Op::Delay, 0.1f, 0.4f}, {0.6f, Op::Delay, 0.1f, 0.7f},  // away from one half
        {0.2f, Op::Delay, 0.1f, 0.1f}, {0.9f, Op::Delay, 0.2f, 1.1f},
    };
    for (const Case& c : cases) {
        // Made without a world or an object, as the alpha steps work on the stored colour alone.
        game::DisplayTextureFullScreen d;
        d.setStartColor(Color{0.2f, 0.3f, 0.4f, c.start});
        if (c.op == Op::Up) d.AlphaUp(c.amount);
        if (c.op == Op::Down) d.AlphaDown(c.amount);
        if (c.op == Op::Delay) d.setDelay(c.amount);
        EXPECT_NEAR(d.getColor().a, c.expected, 1e-6f) << "from " << c.start << " by " << c.amount;
        EXPECT_FLOAT_EQ(d.getColor().r, 0.2f) << "only the alpha moves";
    }
}

TEST_F(ScreenEffectsTest, TheAlphaStepsCanBeBoundToControlsByName) {
    auto* d = world.CreateObject("Cover")->AddComponent<game::DisplayTextureFullScreen>();
    // The scene's start sets the colour to opaque black, so it has to pass before the test sets
    // its own.
    RunFrames(world, 1);
    d->setStartColor(Color{0, 0, 0, 0.5f});
    // Each operation is found by its name and gets its amount from the notification. The alpha
    // goes from 0.5 to 0.3, then down to 0.2 because it is below one half, then up to 0.6.
    EXPECT_TRUE(engine::CallOperation(*d, "AlphaDown", engine::Notification(nullptr, "AlphaDown", engine::Value(0.2f))));
    EXPECT_TRUE(engine::CallOperation(*d, "setDelay", engine::Notification(nullptr, "setDelay", engine::Value(0.1f))));
    EXPECT_TRUE(engine::CallOperation(*d, "AlphaUp", engine::Notification(nullptr, "AlphaUp", engine::Value(0.4f))));
    EXPECT_NEAR(d->getColor().a, 0.6f, 1e-6f);
}

TEST_F(ScreenEffectsTest, TheTextureFillsTheScreenTintedByTheColour) {
    auto* d = world.CreateObject("Cover")->AddComponent<game::DisplayTextureFullScreen>();
    // Set before the first frame to show that the start replaces it.
    d->setStartColor(Color{1, 1, 1, 0});
    RunFrames(world, 1);
    EXPECT_EQ(d->getColor(), (Color{0, 0, 0, 1})) << "the scene starts opaque black";
    EXPECT_TRUE(Near(Centre(), kSky)) << "with no texture nothing is drawn";

    d->graphic.texture.Set(engine::Texture::Create(4, 4, kRed));
    RunFrames(world, 1);
    EXPECT_TRUE(Near(Centre(), {0, 0, 0})) << "black tint";
    EXPECT_TRUE(Near(render->FramePixel(1, 1), {0, 0, 0}));
    EXPECT_TRUE(Near(render->FramePixel(98, 198), {0, 0, 0}));

    // The texture is multiplied by the colour and blended over the blue sky: half of (1, 0, 0) and
    // half of (0, 0, 1).
    d->setStartColor(Color{1, 1, 1, 0.5f});
    RunFrames(world, 1);
    EXPECT_TRUE(Near(Centre(), {0.5f, 0, 0.5f})) << "half red over the sky";
    d->AlphaDown(0.5f);
    RunFrames(world, 1);
    EXPECT_TRUE(Near(Centre(), kSky)) << "clear at alpha 0";
}

TEST_F(ScreenEffectsTest, TheOffsetMovesTheWholeScreenRectangle) {
    auto* d = world.CreateObject("Cover")->AddComponent<game::DisplayTextureFullScreen>();
    d->graphic.texture.Set(engine::Texture::Create(4, 4, kRed));
    RunFrames(world, 1);
    d->setStartColor(kWhite);
    // The rectangle now covers the right half of the lower half. Rows of `FramePixel` count from
    // the bottom, so (75, 50) lies inside it, (25, 50) to its left and (75, 150) above it.
    d->graphic.offset = {50, 100};  // right by half the width, down by half the height
    RunFrames(world, 1);
    EXPECT_TRUE(Near(render->FramePixel(75, 50), kRed));
    EXPECT_TRUE(Near(render->FramePixel(25, 50), kSky));
    EXPECT_TRUE(Near(render->FramePixel(75, 150), kSky));
}

// ---- the snapshot ---------------------------------------------------------------------------

class GrabTextureTest : public ScreenEffectsTest {
protected:
    // A second camera far from the main one, looking at a red square filling the middle of its view.
    game::GrabTexture* MakeGrabber(engine::Vec2 size = {16, 16}) {
        engine::GameObject* o = world.CreateObject("Grabber");
        // A hundred units aside, where the main camera, which sees 10 units across, cannot show
        // the square.
        o->transform().SetPosition({100, 0, 0});
        auto* own = o->AddComponent<engine::Camera>();
        // The view is 2 units high and, with a square snapshot, 2 wide. The square of 1 unit
        // therefore covers the middle half, pixels 4 to 11 of 16.
        own->orthographicSize = 1;
        own->backgroundColor = kRed;  // replaced by the main camera's
        AddSprite("Square", {0, 1, 0, 1}, {100, 0, 0});  // 1 x 1 unit
        auto* grab = o->AddComponent<game::GrabTexture>();
        // In time although the component is already there, since the texture is made at the
        // scene's start in the first frame.
        grab->size = size;
        return grab;
    }
    engine::SpriteRenderer* MakeDrawing() {
        // The snapshot looks for its drawing under this object name, so the name must match.
        return world.CreateObject("SpriteFromDrawing")->AddComponent<engine::SpriteRenderer>();
    }
    testing_support::TraceCapture trace;
};

TEST_F(GrabTextureTest, TheSnapshotOfTheSecondCameraIsShownOnTheDrawing) {
    game::GrabTexture* grab = MakeGrabber();
    engine::SpriteRenderer* drawing = MakeDrawing();
    // The scene's start gives the second camera its background and aspect and makes the texture;
    // the snapshot needs that texture.
    RunFrames(world, 1);
    auto* own = grab->gameObject()->GetComponent<engine::Camera>();
    EXPECT_EQ(own->backgroundColor, kSky) << "the background is the main camera's";
    EXPECT_FLOAT_EQ(own->aspect(), 1.0f);
    ASSERT_TRUE(grab->grabTexture);
    EXPECT_EQ(grab->grabTexture->width(), 16);
    EXPECT_EQ(grab->grabTexture->height(), 16);

    // Draws, reads back and shows the sprite within the call, so the results are checked without
    // another frame.
    grab->MakeRender();
    ASSERT_TRUE(grab->sprite);
    // The drawing and the grabber share one sprite, and that sprite uses the grabber's texture
    // itself rather than a copy.
    EXPECT_EQ(drawing->sprite.shared(), grab->sprite);
    EXPECT_EQ(grab->sprite->sharedTexture(), grab->grabTexture);
    EXPECT_EQ(grab->sprite->rect().width, 16.0f);
    EXPECT_EQ(grab->sprite->rect().height, 16.0f);
    EXPECT_EQ(grab->sprite->pivot().x, 0.5f);
    EXPECT_EQ(grab->sprite->pixelsPerUnit(), 100.0f);
    EXPECT_TRUE(Near(grab->grabTexture->GetPixel(8, 8), {0, 1, 0})) << "the square in the middle";
    EXPECT_TRUE(Near(grab->grabTexture->GetPixel(1, 1), kSky)) << "the background at the corner";
    EXPECT_TRUE(Near(grab->grabTexture->GetPixel(14, 14), kSky));
    // Taking the snapshot must leave the game clock at normal speed.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(trace.Logged("info", "sr == null"));
}

TEST_F(GrabTextureTest, WithoutADrawingToShowItOnItSaysSoAndTheGameRunsOn) {
    game::GrabTexture* grab = MakeGrabber();
    RunFrames(world, 1);
    grab->MakeRender();
    EXPECT_TRUE(trace.Logged("info", "sr == null")) << "no object";
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    ASSERT_TRUE(grab->sprite) << "the snapshot is still made";

    // Without this the message of the first case would satisfy the check of the second.
    trace.Clear();
    world.CreateObject("SpriteFromDrawing");
    RunFrames(world, 1);
    grab->MakeRender();
    EXPECT_TRUE(trace.Logged("info", "sr == null")) << "an object without a sprite renderer";
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    // Half a second of frames, with two run before it, comes to 0.53 s of game time. A clock that
    // stood still would not get past 0.5.
    RunFrames(world, 30);
    EXPECT_GT(engine::Time::time(), 0.5f) << "game time moves again";
}

TEST_F(GrabTextureTest, TheSnapshotSizeIsWholePixelsAndNeverEmpty) {
    struct Case {
        engine::Vec2 size;
        int width, height;
    };
    // Fractions are cut off, so 10.7 x 5.2 becomes 10 x 5, and each side is at least one pixel:
    // 0.4 and -4 both become 1.
    const Case cases[] = {{{10.7f, 5.2f}, 10, 5}, {{0.4f, 3}, 1, 3}, {{-4, 2}, 1, 2}};
    for (const Case& c : cases) {
        auto* grab = world.CreateObject("Grabber")->AddComponent<game::GrabTexture>();
        // Added after the grabber, which is early enough because the camera is first needed at the
        // scene's start.
        grab->gameObject()->AddComponent<engine::Camera>();
        grab->size = c.size;
        RunFrames(world, 1);
        ASSERT_TRUE(grab->grabTexture);
        EXPECT_EQ(grab->grabTexture->width(), c.width) << c.size.x;
        EXPECT_EQ(grab->grabTexture->height(), c.height) << c.size.y;
        grab->MakeRender();  // draws and reads back without stepping outside the picture
        EXPECT_TRUE(grab->sprite);
        world.Destroy(grab->gameObject());
        RunFrames(world, 1);
    }
}

TEST_F(GrabTextureTest, ASnapshotAskedForBeforeTheSceneStartsLeavesTheClockRunning) {
    // Before its start there is no texture to read into: no sprite is made, the drawing keeps
    // showing nothing, and the clock is set running at normal speed again (from any scale).
    game::GrabTexture* grab = MakeGrabber();
    engine::SpriteRenderer* drawing = MakeDrawing();
    // Neither stopped nor normal, so the check for 1 shows that the clock is set to normal speed
    // and not put back to what it was.
    engine::Time::SetTimeScale(0.5f);
    // No frame has run since the grabber was made, so its start has not happened yet.
    grab->MakeRender();
    EXPECT_FALSE(grab->grabTexture);
    EXPECT_FALSE(grab->sprite);
    EXPECT_FALSE(drawing->sprite.shared());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    RunFrames(world, 1);  // the scene's start still makes the texture afterwards
    EXPECT_TRUE(grab->grabTexture);
}
