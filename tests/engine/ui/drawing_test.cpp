/*
 * Draws UI elements into a 540 x 960 frame and reads single pixels back, so layout, draw order,
 * fading and colour are checked together by what ends up on the screen. The fixture sets up a
 * renderer and a camera with a plain blue background, so a pixel that no element covers reads as
 * that blue. Tests place elements, run a frame and compare pixels, and a later change to an
 * element needs another frame before it is read. Element sizes are in canvas units, two to a
 * pixel, while pixels count from the lower-left corner. The text wrapping test needs no renderer
 * and works on measured lines.
 */
#include "ui_test_world.h"

#include "engine/render/camera.h"
#include "engine/render/fonts.h"
#include "engine/render/render_system.h"
#include "engine/runtime/render_module.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

constexpr Color kSky{0.0f, 0.0f, 1.0f, 1};
constexpr Color kRed{1, 0, 0, 1};

class UiDrawingTest : public ui_testing::UiTestWorld {
protected:
    void SetUp() override {
        UiTestWorld::SetUp();
        // The frame size is what all the pixel positions in the tests are worked out from: its
        // centre is (270, 480).
        renderer = &InstallRenderer(world, RenderSettings{540, 960});
        GameObject* cam = world.CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>()->backgroundColor = kSky;
    }
    // Position and side are in canvas units, with the position measured from the parent's centre:
    // {50, 0} moves a square 25 px to the right.
    Image* Square(const std::string& name, GameObject* parent, Vec2 at, float side, Color color) {
        auto* image = Element(name, parent, at, {side, side})->AddComponent<Image>();
        image->color = color;
        return image;
    }
    // Alpha is left out of the comparison. The tolerance of 0.02 is about five steps of an 8-bit
    // channel, enough to absorb rounding in the frame.
    bool Near(Color a, Color b) {
        return std::abs(a.r - b.r) < 0.02f && std::abs(a.g - b.g) < 0.02f && std::abs(a.b - b.b) < 0.02f;
    }
    Color At(int x, int y) { return renderer->FramePixel(x, y); }
    void Frame() { world.Frame(1.0f / 60); }

    RenderSystem* renderer = nullptr;
};

}  // namespace

TEST_F(UiDrawingTest, ImagesDrawOverTheWorldWhereTheirRectanglesAre) {
    // 200 units square at half scale: 100 px around the centre (270, 480).
    Square("Red", nullptr, {0, 0}, 200, kRed);
    Frame();
    EXPECT_TRUE(Near(At(270, 480), kRed));
    EXPECT_TRUE(Near(At(222, 432), kRed));  // just inside the lower-left corner
    EXPECT_TRUE(Near(At(215, 480), kSky));  // just outside
    EXPECT_TRUE(Near(At(10, 10), kSky));
}

TEST_F(UiDrawingTest, LaterElementsAndHigherCanvasesDrawOnTop) {
    Square("Red", nullptr, {0, 0}, 200, kRed);
    Square("Green", nullptr, {50, 0}, 200, {0, 1, 0, 1});
    Frame();
    // Red covers x 220 to 320 and green 245 to 345, so 240 is red alone, while 300 lies in both
    // and shows the later one.
    EXPECT_TRUE(Near(At(240, 480), kRed));
    EXPECT_TRUE(Near(At(300, 480), {0, 1, 0, 1}));
    canvas->sortingOrder = 3;
    GameObject* other = world.CreateObject("Other");
    other->AddComponent<Canvas>();  // order 0: now below the first canvas
    auto* white = other->AddComponent<CanvasScaler>();
    white->referenceResolution = {1080, 1920};
    auto* cover = world.CreateObject("Cover", &other->transform())->AddComponent<Image>();
    // Anchors at opposite corners with no extra size stretch the cover over its whole canvas, so
    // it shows at (10, 10), where the first canvas draws nothing.
    cover->rectTransform().anchorMin = {0, 0};
    cover->rectTransform().anchorMax = {1, 1};
    cover->rectTransform().sizeDelta = {0, 0};
    Frame();
    EXPECT_TRUE(Near(At(240, 480), kRed));
    EXPECT_TRUE(Near(At(10, 10), Color::White()));
}

TEST_F(UiDrawingTest, GroupAlphaFadesAndHidesWhatIsBelowIt) {
    GameObject* panel = Element("Panel", nullptr, {0, 0}, {400, 400});
    auto* group = panel->AddComponent<CanvasGroup>();
    Square("Red", panel, {0, 0}, 200, kRed);
    group->alpha = 0.5f;
    Frame();
    // Half red over the blue background gives about 0.5 in both channels. The alpha is set on the
    // panel's group, so this also shows that it reaches the child.
    const Color half = At(270, 480);
    EXPECT_NEAR(half.r, 0.5f, 0.03f);
    EXPECT_NEAR(half.b, 0.5f, 0.03f);
    group->alpha = 0;
    Frame();
    EXPECT_TRUE(Near(At(270, 480), kSky));
}

TEST_F(UiDrawingTest, PressedButtonDrawsSmaller) {
    Image* image = Square("Play", nullptr, {0, 0}, 200, kRed);
    auto* button = image->gameObject()->AddComponent<Button>();
    button->colors.pressedColor = Color::White();  // keep the colour so only the size tells
    Frame();
    // The square's left edge is at x 220, so this pixel is only 2 px inside. It turns to
    // background once the button shrinks by more than about 4 percent around its centre.
    EXPECT_TRUE(Near(At(222, 480), kRed));
    button->OnPointerDown({});
    Frame();
    EXPECT_TRUE(Near(At(222, 480), kSky));  // the edge moved in
    EXPECT_TRUE(Near(At(270, 480), kRed));
}

TEST_F(UiDrawingTest, TextDrawsInsideItsRectangle) {
    auto* label = Element("Label", nullptr, {0, 0}, {600, 200})->AddComponent<Text>();
    label->text = "Sky Sums";
    label->fontSize = 120;
    label->color = Color::White();
    Frame();
    // Counts pixels that differ from the background, looking at every second one in each
    // direction: the label's 300 x 100 px give 7500 samples, of which more than 50 must be inked.
    auto inked = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; y += 2)
            for (int x = x0; x < x1; x += 2) n += !Near(At(x, y), kSky);
        return n;
    };
    EXPECT_GT(inked(120, 430, 420, 530), 50);    // the label's rectangle: 300 x 100 px at the centre
    EXPECT_EQ(inked(0, 600, 540, 700), 0);       // nothing above it
    label->text = "";
    Frame();
    EXPECT_EQ(inked(120, 430, 420, 530), 0);
}

TEST(TextWrapTest, LongTextBreaksBetweenWordsToFitTheWidth) {
    World world;
    auto* label = world.CreateObject("Label")->AddComponent<Text>();
    label->text = "one two three four five six";
    // The cache of rendered text is shared by the program, so it is emptied first; otherwise runs
    // left by other tests would show in the count below.
    Fonts::Clear();
    const std::string wide = label->WrappedText(32, 5000);
    EXPECT_EQ(wide, label->text);
    const std::string narrow = label->WrappedText(32, 120);
    EXPECT_NE(narrow.find('\n'), std::string::npos);
    EXPECT_EQ(Fonts::cachedRuns(), 0u) << "the lines tried are measured, not rendered";
    // The lines fit as the rendered text measures them.
    size_t start = 0;
    for (size_t end = narrow.find('\n');; end = narrow.find('\n', start)) {
        const std::string line = narrow.substr(start, end == std::string::npos ? end : end - start);
        // A line of one word cannot be broken further and may be wider than the limit, so only
        // lines with a space are held to it. Rendering starts here, after the cache has been
        // counted.
        if (line.find(' ') != std::string::npos) {
            EXPECT_LE(Fonts::Render({line, 32})->width, 120) << line;
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    std::string joined = narrow;
    for (char& c : joined) c = c == '\n' ? ' ' : c;
    EXPECT_EQ(joined, label->text);  // only spaces became line breaks
    label->horizontalOverflow = Text::HorizontalOverflow::Overflow;
    EXPECT_EQ(label->WrappedText(32, 120), label->text);
}

TEST_F(UiDrawingTest, ASlicedImageKeepsItsRimThinOnAWideElement) {
    // A 30 px picture with a 10 px red rim around a white middle.
    auto texture = Texture::Create(30, 30, kRed);
    for (int y = 10; y < 20; ++y)
        for (int x = 10; x < 20; ++x) texture->SetPixel(x, y, Color::White());
    texture->Apply();
    // 400 x 200 units at half scale: 200 x 100 px around the centre (270, 480).
    auto* image = Element("Panel", nullptr, {0, 0}, {400, 200})->AddComponent<Image>();
    image->SetSprite(Sprite::Create(texture));
    image->sliceBorder = 10;
    image->sliceScale = 2;  // a 20-unit rim: 10 px on the screen, on every side
    Frame();
    // The element is 200 x 100 px, so its edges lie 100 px and 50 px from the centre. Each side is
    // read 5 px in, the middle of the 10 px rim, and 15 px in, which is 5 px past it.
    const int left = 170, right = 370, bottom = 430, top = 530;
    EXPECT_TRUE(Near(At(left + 5, 480), kRed));
    EXPECT_TRUE(Near(At(left + 15, 480), Color::White()));  // stretched whole, the rim would be 66 px
    EXPECT_TRUE(Near(At(right - 5, 480), kRed));
    EXPECT_TRUE(Near(At(right - 15, 480), Color::White()));
    EXPECT_TRUE(Near(At(270, top - 5), kRed));
    EXPECT_TRUE(Near(At(270, top - 15), Color::White()));  // stretched whole, 33 px
    EXPECT_TRUE(Near(At(270, bottom + 5), kRed));
    EXPECT_TRUE(Near(At(270, bottom + 15), Color::White()));
}
