// The whole path from scene objects to pixels: a headless frame, checked at known points, and
// the screenshot file of the same frame.
#include "render_fixture.h"
#include "support/temp_folder.h"

using namespace engine;
using render_testing::Near;

namespace {

// Renders small scenes and samples the resulting frame at chosen points. At takes a world position
// and FramePixel a pixel counted from the bottom-left. The frame is 100 x 200 pixels at 10 pixels
// a unit with the world origin in its middle, so (x, y) lands on (50 + 10x, 100 + 10y). Most tests
// place objects, call Frames() and only then read, since the pixels come from the frame drawn
// last. The last test renders a camera into a texture instead and reads that.
class PictureTest : public render_testing::RenderTest {};

TEST_F(PictureTest, SpriteLandsWhereTheCameraPutsIt) {
    AddSprite("Red", {1, 0, 0, 1}, {2, 3, 0});  // 1 x 1 unit, centred on (2, 3)
    Frames();
    EXPECT_TRUE(Near(At({2, 3, 0}), {1, 0, 0}));
    // The sprite reaches from 1.5 to 2.5 across and from 2.5 to 3.5 up. This point and the next
    // two lie 0.1 unit, one pixel, inside or outside its edges.
    EXPECT_TRUE(Near(At({2.4f, 3.4f, 0}), {1, 0, 0}));
    EXPECT_TRUE(Near(At({2.6f, 3, 0}), kSky));   // just right of it
    EXPECT_TRUE(Near(At({2, 2.4f, 0}), kSky));   // just below it
    EXPECT_TRUE(Near(At({-4, -9, 0}), kSky));
    // Screen points count from the bottom-left: (2, 3) is 70 px across and 130 px up.
    EXPECT_TRUE(Near(render->FramePixel(70, 130), {1, 0, 0}));
    // The same column in the mirrored row, 70: sky here shows that the picture is not upside down.
    EXPECT_TRUE(Near(render->FramePixel(70, 200 - 130), kSky));
}

TEST_F(PictureTest, TintMultipliesAndAlphaBlends) {
    SpriteRenderer* white = AddSprite("White", Color::White(), {0, 0, 0});
    white->color = {1, 1, 0, 1};  // tinted yellow
    SpriteRenderer* glass = AddSprite("Glass", Color::White(), {3, 0, 0});
    glass->color = {1, 0, 0, 0.5f};  // half-transparent red over the blue sky
    Frames();
    EXPECT_TRUE(Near(At({0, 0, 0}), {1, 1, 0}));
    // Half of red (1, 0, 0) plus half of the blue sky (0, 0, 1) gives (0.5, 0, 0.5); the wider
    // tolerance leaves room for rounding to bytes.
    EXPECT_TRUE(Near(At({3, 0, 0}), {0.5f, 0, 0.5f}, 0.03f));
}

TEST_F(PictureTest, RotatedAndScaledSpriteCoversItsTurnedShape) {
    SpriteRenderer* bar = AddSprite("Bar", {1, 0, 0, 1}, {0, 0, 0});
    bar->transform().SetLocalScale({6, 1, 1});   // 6 x 1 units
    bar->transform().SetLocalRotation(90);       // now 1 x 6, standing up
    Frames();
    EXPECT_TRUE(Near(At({0, 2.5f, 0}), {1, 0, 0}));
    EXPECT_TRUE(Near(At({0, -2.5f, 0}), {1, 0, 0}));
    // The bar would cover this point if it had not been turned, as its half length is 3.
    EXPECT_TRUE(Near(At({2.5f, 0, 0}), kSky));
    // The bounds are those of the turned shape, so the 6 is now the height; the tolerance allows
    // for rounding in the rotation.
    const Rect b = bar->bounds();
    EXPECT_NEAR(b.width, 1, 1e-4);
    EXPECT_NEAR(b.height, 6, 1e-4);
}

TEST_F(PictureTest, HiddenDisabledAndMaskedRenderersDrawNothing) {
    SpriteRenderer* off = AddSprite("Off", {1, 0, 0, 1}, {-3, 0, 0});
    off->SetEnabled(false);
    SpriteRenderer* inactive = AddSprite("Inactive", {1, 0, 0, 1}, {0, 0, 0});
    inactive->gameObject()->SetActive(false);
    SpriteRenderer* masked = AddSprite("Masked", {1, 0, 0, 1}, {3, 0, 0});
    masked->gameObject()->SetLayer(5);
    // Clears bit 5 alone, so the camera still sees the other layers and only the masked sprite is
    // dropped by it.
    camera->cullingMask = ~(1 << 5);
    Frames();
    for (float x : {-3.0f, 0.0f, 3.0f}) EXPECT_TRUE(Near(At({x, 0, 0}), kSky)) << x;
}

TEST_F(PictureTest, TextIsDrawnInItsColourWithItsOutline) {
    GameObject* label = world.CreateObject("Label");
    auto* text = label->AddComponent<TextMesh>();
    text->text = "8";
    text->characterSize = 8;  // an em of 8 units at the default font size
    text->color = {1, 1, 1, 1};
    text->outlineWidth = 0.1f;
    text->outlineColor = {0, 0, 0, 1};
    Frames();
    int white = 0, black = 0;
    const Rect b = text->worldBounds();
    // Guards the scan below: in an empty box the loops would find no pixels and say nothing about
    // why.
    ASSERT_GT(b.width, 1);
    ASSERT_GT(b.height, 4);
    // Steps of 0.1 unit are one pixel each, so the two counts are roughly areas in pixels. The
    // small tolerance leaves out the blended pixels at the edges of the glyph and its outline.
    for (float x = b.x; x < b.x + b.width; x += 0.1f) {
        for (float y = b.y; y < b.y + b.height; y += 0.1f) {
            const Color c = At({x, y, 0});
            white += Near(c, {1, 1, 1}, 0.05f) ? 1 : 0;
            black += Near(c, {0, 0, 0}, 0.05f) ? 1 : 0;
        }
    }
    EXPECT_GT(white, 50);
    EXPECT_GT(black, 50);
    EXPECT_TRUE(Near(At({b.x - 1, 0, 0}), kSky));
}

TEST_F(PictureTest, ScreenshotFileHoldsTheFrame) {
    AddSprite("Red", {1, 0, 0, 1}, {2, 3, 0});
    Frames();
    testing_support::TempFolder folder;
    const Status saved = SaveScreenshot(folder.File("shot.png"));
    ASSERT_TRUE(saved) << saved.error();
    auto file = Texture::LoadFile(folder.File("shot.png"));
    // Has to hold before the result is dereferenced; a failed load ends the test here with its
    // reason.
    ASSERT_TRUE(file) << file.error();
    const std::shared_ptr<Texture> loaded = *file;
    EXPECT_EQ(loaded->width(), 100);
    EXPECT_EQ(loaded->height(), 200);
    // The pixel that holds world (2, 3) in the frame too, so the rows come back from the file the
    // same way up.
    EXPECT_TRUE(Near(loaded->GetPixel(70, 130), {1, 0, 0}));
    EXPECT_TRUE(Near(loaded->GetPixel(5, 5), kSky));
    EXPECT_FLOAT_EQ(loaded->GetPixel(5, 5).a, 1.0f);
}

TEST_F(PictureTest, ScreenshotIntoAMissingFolderFailsWithTheReason) {
    Frames();
    const Status saved = SaveScreenshot("/nonexistent-folder/for/sure/shot.png");
    EXPECT_FALSE(saved);
    // The message must name the file, so that whoever reads it can tell which picture was not
    // saved.
    EXPECT_NE(saved.error().find("shot.png"), std::string::npos) << saved.error();
}

TEST_F(PictureTest, CameraDrawsOnlyInsideItsPixelRectangle) {
    camera->SetPixelRect({0, 0, 50, 200});  // the left half
    AddSprite("Wide", {1, 0, 0, 1}, {0, 0, 0}, 200);  // far wider than the view
    Frames();
    EXPECT_TRUE(Near(render->FramePixel(25, 100), {1, 0, 0}));
    // The sprite is wide enough to reach this half, so black here also shows that the camera's
    // drawing is cut off at its rectangle.
    EXPECT_TRUE(Near(render->FramePixel(75, 100), {0, 0, 0}));  // no camera there: black
    // 50 / 200 pixels: the aspect follows the rectangle, not the whole frame.
    EXPECT_NEAR(camera->aspect(), 0.25f, 1e-5);
}

TEST_F(PictureTest, CamerasDrawInOrderOfDepthAndMayKeepWhatIsUnder) {
    AddSprite("Red", {1, 0, 0, 1}, {0, 0, 0});
    Camera* overlay = world.CreateObject("Overlay")->AddComponent<Camera>();
    overlay->orthographicSize = 10;
    overlay->backgroundColor = {0, 1, 0, 1};
    // The same 20 units of height now fill 100 pixels, 5 a unit, and the view's centre is pixel
    // (50, 50). The sprite covers only about 2.5 pixels either side of it, so (10, 10) shows the
    // background.
    overlay->SetPixelRect({0, 0, 100, 100});  // the lower half
    overlay->depth = 1;
    Frames();
    EXPECT_TRUE(Near(render->FramePixel(10, 10), {0, 1, 0})) << "the deeper camera clears its part";
    EXPECT_TRUE(Near(render->FramePixel(50, 50), {1, 0, 0})) << "and shows the sprite at its centre";
    EXPECT_TRUE(Near(render->FramePixel(50, 150), kSky));
    overlay->depth = -1;  // now drawn first, and the main camera covers it
    Frames();
    EXPECT_TRUE(Near(render->FramePixel(10, 10), kSky));
    overlay->depth = 1;
    overlay->clearToBackground = false;  // draws its renderers over the main camera's picture
    overlay->transform().SetPosition({3, 0, 0});  // 5 px a unit: the sprite 15 px left of its centre
    Frames();
    EXPECT_TRUE(Near(render->FramePixel(35, 50), {1, 0, 0})) << "the sprite, seen by the second camera";
    // Row 100 is the first one above the overlay's rectangle, so this pixel belongs to the main
    // camera alone.
    EXPECT_TRUE(Near(render->FramePixel(50, 100), {1, 0, 0})) << "the sprite, seen by the main camera";
    // Inside the overlay's rectangle but off both sprites: sky instead of green shows that nothing
    // was cleared.
    EXPECT_TRUE(Near(render->FramePixel(80, 50), kSky));
}

TEST_F(PictureTest, CameraIntoATextureCanBeReadBack) {
    GameObject* second = world.CreateObject("Grabber");
    auto* grab = second->AddComponent<Camera>();
    grab->orthographicSize = 1;
    grab->backgroundColor = {0, 1, 0, 1};
    // The view is 2 x 2 units on 16 x 16 pixels, 8 a unit. The sprite spans 0 to 1 both ways and
    // so fills pixels 8 to 15; (3, 12) would turn red if the picture were mirrored sideways.
    grab->targetTexture = Texture::CreateRenderTarget(16, 16);
    grab->SetAspect(1);
    second->SetActive(true);
    AddSprite("Red", {1, 0, 0, 1}, {0.5f, 0.5f, 0});  // covers the view's upper-right quarter
    // Draws into the texture at once, so the test can read it without stepping a frame.
    grab->Render();
    const Texture& t = *grab->targetTexture;
    EXPECT_TRUE(Near(t.GetPixel(12, 12), {1, 0, 0}));
    EXPECT_TRUE(Near(t.GetPixel(3, 3), {0, 1, 0}));
    EXPECT_TRUE(Near(t.GetPixel(3, 12), {0, 1, 0}));
}

}  // namespace
