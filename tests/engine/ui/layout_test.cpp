/*
 * Checks how canvas units become screen pixels: the scale a canvas takes from the screen, the
 * rectangle an element gets from anchors, pivot, size and parent, and the moment a layout is
 * redone. Most tests set fields on a RectTransform, run a layout and compare ScreenRect with
 * figures worked out by hand. Rectangles have their origin at the lower left corner and y grows
 * upwards. The screen size is set through static calls, and the next layout picks it up.
 */
#include "ui_test_world.h"

#include "engine/core/mathf.h"
#include "engine/ui/orientation_layout.h"

#include <gtest/gtest.h>

#include <functional>

using namespace engine;
using ui_testing::UiTestWorld;

namespace {

// Compares the four numbers one by one within a thousandth of a pixel, since scales such as 2/3 or
// 8/9 have no exact float value. The text in `what` names the failing case.
void ExpectRect(const Rect& r, Rect e, const std::string& what) {
    EXPECT_NEAR(r.x, e.x, 1e-3f) << what;
    EXPECT_NEAR(r.y, e.y, 1e-3f) << what;
    EXPECT_NEAR(r.width, e.width, 1e-3f) << what;
    EXPECT_NEAR(r.height, e.height, 1e-3f) << what;
}

}  // namespace

// The blend works on logarithms of the two ratios. For 1920x1080 they are 1.778 and 0.5625, whose
// product is 1, so a match of 0.5 gives 1; a plain average would give about 1.17.
TEST(CanvasScalerTest, ScaleWithScreenSizeFollowsWidthHeightOrTheirLogBlend) {
    const Vec2 portraitReference{1080, 1920};
    struct Case {
        Vec2 screen;
        float match;
        float expected;
    } cases[] = {
        {{540, 960}, 0, 0.5f},       {{540, 960}, 1, 0.5f},       {{540, 960}, 0.5f, 0.5f},
        {{1080, 1920}, 0, 1},        {{1080, 1920}, 1, 1},
        {{1920, 1080}, 0, 1920.0f / 1080}, {{1920, 1080}, 1, 1080.0f / 1920},
        {{1920, 1080}, 0.5f, 1},     // one side doubled by as much as the other halved: they cancel
        {{1920, 1080}, 7, 1080.0f / 1920},  // the blend is clamped to 0..1
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(CanvasScaler::ScaleWithScreenSize(c.screen, portraitReference, c.match), c.expected, 1e-4f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
    EXPECT_EQ(CanvasScaler::ScaleWithScreenSize({0, 960}, portraitReference, 0), 1);  // a broken size: no scale
}

TEST_F(UiTestWorld, CanvasCoversTheScreenInReferenceUnits) {
    struct Case {
        int w, h;
        Vec2 canvasSize;
    } cases[] = {{540, 960, {1080, 1920}}, {1080, 1920, {1080, 1920}}, {1920, 1080, {1080, 607.5f}}};  // width matched
    // The canvas size is the screen divided by the scale: at 1920x1080 with the width matched the
    // scale is 1.778, so the height is 1080 / 1.778 = 607.5 units. In pixels the canvas still
    // fills the screen.
    for (const Case& c : cases) {
        Screen::SetSize(c.w, c.h);
        Layout();
        const RectTransform& rt = canvas->rectTransform();
        EXPECT_NEAR(rt.size().x, c.canvasSize.x, 0.01f) << c.w;
        EXPECT_NEAR(rt.size().y, c.canvasSize.y, 0.01f) << c.w;
        ExpectRect(rt.ScreenRect(), {0, 0, float(c.w), float(c.h)}, "canvas " + std::to_string(c.w));
    }
}

TEST_F(UiTestWorld, AnchorsPivotAndSizePlaceElementsOnTheScreen) {
    // Canvas 1080x1920 units at half scale on a 540x960 screen.
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, at, sizeDelta;
        // In pixels, while the fields above are in canvas units. The centred case puts its pivot
        // at (540 + 100, 960 + 200) units; taking off half of 200 x 100 gives a corner at (540,
        // 1110), which is (270, 555) on the screen.
        Rect screen;
    } cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 200}, {200, 100}, {270, 555, 100, 50}},
        {"top right corner", {1, 1}, {1, 1}, {1, 1}, {-20, -40}, {120, 120}, {470, 880, 60, 60}},
        {"bottom left, pivot low", {0, 0}, {0, 0}, {0, 0}, {10, 10}, {100, 50}, {5, 5, 50, 25}},
        {"stretched full width strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {-40, 200}, {10, 860, 520, 100}},
        {"stretched both ways", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 540, 960}},
    };
    for (const Case& c : cases) {
        GameObject* go = world.CreateObject(c.name, &canvasObject->transform());
        auto& rt = RequireRectTransform(*go);
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        // Along a stretched axis sizeDelta is added to the distance between the anchors: the strip
        // is 1080 - 40 = 1040 units wide, 520 px. Where the anchors coincide it is the size
        // itself.
        rt.sizeDelta = c.sizeDelta;
        rt.SetAnchoredPosition(c.at);
        Layout();
        ExpectRect(rt.ScreenRect(), c.screen, c.name);
    }
}

// The panel spans 340 to 740 units across and 760 to 1160 up. The child is centred on its corner
// (740, 1160), so it begins at (690, 1110) units, or (345, 555) px.
TEST_F(UiTestWorld, NestedElementsFollowTheirParentsSizeAndScale) {
    GameObject* panel = Element("Panel", nullptr, {0, 0}, {400, 400});
    GameObject* child = Element("Child", panel, {0, 0}, {100, 100}, {1, 1});  // at the panel's top right
    Layout();
    ExpectRect(RequireRectTransform(*child).ScreenRect(), {345, 555, 50, 50}, "child at the corner");

    // Scaling the panel scales its children about the panel's pivot.
    panel->transform().SetLocalScale({2, 2, 1});
    Layout();
    ExpectRect(RequireRectTransform(*child).ScreenRect(), {420, 630, 100, 100}, "scaled");

    // A bigger parent keeps the child's anchoredPosition; the child hangs at the new corner.
    panel->transform().SetLocalScale({1, 1, 1});
    RequireRectTransform(*panel).sizeDelta = {600, 400};
    Layout();
    EXPECT_EQ(RequireRectTransform(*child).anchoredPosition(), Vec2(0, 0));
    ExpectRect(RequireRectTransform(*child).ScreenRect(), {395, 555, 50, 50}, "wider parent");
}

TEST_F(UiTestWorld, MovingTheTransformMovesTheAnchoredPosition) {
    GameObject* go = Element("Label", nullptr, {0, 0}, {100, 100}, {0, 0});
    Layout();
    auto& rt = RequireRectTransform(*go);
    // Read after a layout, so it is the place the layout worked out. The test adds an offset to it
    // because a local position and an anchoredPosition are not measured from the same point.
    const Vec3 local = go->transform().localPosition();
    go->transform().SetLocalPosition(local + Vec3(30, -10, 0));  // as a move tween would
    // Checked both before and after the next layout: the move has to show at once, and the layout
    // must not put the element back where it was.
    EXPECT_EQ(rt.anchoredPosition(), Vec2(30, -10));
    Layout();
    EXPECT_EQ(rt.anchoredPosition(), Vec2(30, -10));
    EXPECT_EQ(go->transform().localPosition(), local + Vec3(30, -10, 0));

    // The world position of an interface element is in screen pixels.
    rt.SetAnchoredPosition({540, 960});  // canvas units from the bottom-left corner
    Layout();
    EXPECT_NEAR(go->transform().position().x, 270, 1e-3f);
    EXPECT_NEAR(go->transform().position().y, 480, 1e-3f);
}

TEST_F(UiTestWorld, ElementMadeAtAPlaceThenParentedKeepsThoseCoordinatesAsItsAnchoredPosition) {
    GameObject* panel = Element("Panel", nullptr, {0, 0}, {400, 400});
    GameObject* pop = world.CreateObject("Pop");
    RequireRectTransform(*pop).sizeDelta = {50, 50};
    pop->transform().SetPosition({12, 34, 0});
    // The position was set while the element had no parent. Passing false keeps its numbers as
    // local ones, and they end up as the offset from the anchor rather than as a place on the
    // screen.
    pop->transform().SetParent(&panel->transform(), false);
    Layout();
    EXPECT_EQ(RequireRectTransform(*pop).anchoredPosition(), Vec2(12, 34));
}

TEST_F(UiTestWorld, ScreenPointsMapIntoTheElementEvenWhenRotated) {
    GameObject* go = Element("Arrow", nullptr, {0, 0}, {200, 40});
    go->transform().SetLocalRotation(90);
    Layout();
    auto& rt = RequireRectTransform(*go);
    // Turned upright: 20 px wide, 100 px tall on the screen around its centre (270, 480).
    EXPECT_TRUE(rt.ContainsScreenPoint({270, 525}));
    // The right-hand end of the bar before the turn, when it ran from x 220 to 320. Turned, it
    // covers x 260 to 280, so a test against the unrotated size would give a different answer
    // here.
    EXPECT_FALSE(rt.ContainsScreenPoint({320, 480}));
    ExpectRect(rt.ScreenRect(), {260, 430, 20, 100}, "rotated");
}

// Expand takes the smaller of the two ratios. At 540x1170 these are 0.5 and 0.609, so the width
// decides. Turning the reference swaps its sides when the screen is wider than tall: 1280x720 then
// gives 720 / 1080 instead of 720 / 1920.
TEST(CanvasScalerTest, ExpandFitsTheWholeReferenceAndCanTurnItWithTheScreen) {
    struct Case {
        const char* name;
        Vec2 screen;
        bool followOrientation;
        float expected;
    } cases[] = {
        {"portrait 9:16", {540, 960}, false, 0.5f},
        {"tall phone: the width binds", {540, 1170}, false, 0.5f},
        {"landscape, fixed portrait reference: the height binds", {1280, 720}, false, 720.0f / 1920},
        {"landscape, turned reference: the shorter side", {1280, 720}, true, 720.0f / 1080},
        {"full HD landscape, turned", {1920, 1080}, true, 1},
        {"portrait stays portrait when turned", {360, 640}, true, 360.0f / 1080},
        {"square counts as portrait", {1000, 1000}, true, 1000.0f / 1920},
        {"wide landscape: the height binds", {2560, 1080}, true, 1},
    };
    for (const Case& c : cases) {
        CanvasScaler scaler;
        scaler.referenceResolution = {1080, 1920};
        scaler.screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
        scaler.followOrientation = c.followOrientation;
        EXPECT_NEAR(scaler.ScaleFor(c.screen), c.expected, 1e-4f) << c.name;
        // Expand: the reference rectangle always fits inside the screen.
        const Vec2 reference = scaler.ReferenceFor(c.screen);
        const float s = scaler.ScaleFor(c.screen);
        // The fit is measured with ReferenceFor, which gives the sides as turned for this screen.
        // The small margin allows for float rounding when a side fits exactly, as in 1920 * 2/3 =
        // 1280.
        EXPECT_LE(reference.x * s, c.screen.x + 0.01f) << c.name;
        EXPECT_LE(reference.y * s, c.screen.y + 0.01f) << c.name;
    }
}

TEST_F(UiTestWorld, OrientationLayoutSwapsPlacementsWhenTheCanvasTurnsAndKeepsMovesMadeMeanwhile) {
    auto* scaler = canvasObject->GetComponent<CanvasScaler>();
    scaler->screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
    scaler->followOrientation = true;
    GameObject* go = Element("Row", nullptr, {0, 500}, {900, 300});
    // The element's own fields serve as the portrait placement, and the component holds the
    // landscape one. Each turn has to store the placement being left before it applies the other,
    // or moves made in between would be lost.
    auto* turned = go->AddComponent<OrientationLayout>();
    turned->landscape.anchorMin = turned->landscape.anchorMax = {0, 0.5f};
    turned->landscape.anchoredPosition = {300, 0};
    turned->landscape.sizeDelta = {400, 800};
    turned->landscape.scale = 2;
    auto& rt = *go->GetComponent<RectTransform>();

    Layout();  // portrait 540x960: the element's own placement, half scale
    ExpectRect(rt.ScreenRect(), {45, 655, 450, 150}, "portrait");

    Screen::SetSize(1280, 720);  // 1920 x 1080 units at 2/3 scale
    Layout();
    EXPECT_TRUE(turned->appliedLandscape());
    // Pivot at 300 units from the left edge, 200 px; twice 400 x 800 units.
    ExpectRect(rt.ScreenRect(), {200 - 266.667f, 360 - 533.333f, 533.333f, 1066.667f}, "landscape");

    go->transform().SetLocalPosition(go->transform().localPosition() + Vec3(30, 0, 0));  // a tween in landscape
    Layout();
    EXPECT_NEAR(rt.anchoredPosition().x, 330, 1e-3f) << "a move between turns is kept";

    Screen::SetSize(540, 960);
    Layout();
    ExpectRect(rt.ScreenRect(), {45, 655, 450, 150}, "back to portrait");
    // The landscape scale of 2 is written to the transform, so going back must restore the scale
    // as well as the rectangle.
    EXPECT_FLOAT_EQ(go->transform().localScale().x, 1);
    Screen::SetSize(1280, 720);
    Layout();
    EXPECT_NEAR(rt.anchoredPosition().x, 330, 1e-3f) << "the landscape move comes back with landscape";
}

// Layout is skipped while nothing it reads has changed; every kind of change still lays the
// elements out in the same frame, as a layout from scratch would.
TEST_F(UiTestWorld, ALayoutIsSkippedOnlyWhileNothingItReadsHasChanged) {
    Screen::SetSize(540, 960);
    GameObject* panel = Element("Panel", nullptr, {0, 0}, {400, 400});
    GameObject* other = Element("Other", nullptr, {-300, 0}, {200, 200});
    GameObject* child = Element("Child", panel, {0, 0}, {100, 100}, {1, 1});  // at the panel's top right
    RectTransform& p = RequireRectTransform(*panel);
    const RectTransform& c = RequireRectTransform(*child);
    Layout();
    ExpectRect(c.ScreenRect(), {345, 555, 50, 50}, "first layout");

    // A copy of the counters, taken after the first layout so that the work of that layout is not
    // counted against the still frames.
    const UiSystem::LayoutCounts before = ui().layoutCounts();
    for (int i = 0; i < 3; ++i) world.Frame(1.0 / 60);
    EXPECT_EQ(ui().layoutCounts().done, before.done) << "a still interface is not laid out again";
    // Pixels per unit once the screen is 960 wide, used by the last two cases below.
    const float s = 960.0f / 1080;
    EXPECT_GT(ui().layoutCounts().skipped, before.skipped);

    // The cases build on each other. With its pivot on the left edge the 600 unit panel runs from
    // 540 to 1140, so the child begins at 1090 units, 545 px. Stretched, the panel runs from 0 to
    // 1080 and the child begins at 1030, 515 px.
    struct Case {
        const char* change;
        std::function<void()> make;
        Rect childOnScreen;
    } cases[] = {
        {"the parent grows", [&] { p.sizeDelta = {600, 400}; }, {395, 555, 50, 50}},
        {"the parent's pivot moves", [&] { p.pivot = {0, 0.5f}; }, {545, 555, 50, 50}},
        {"the parent is stretched across", [&] { p.anchorMin.x = 0, p.anchorMax.x = 1, p.sizeDelta.x = 0; }, {515, 555, 50, 50}},
        // 960 x 540: the width is matched, 1080 x 607.5 units at 8/9 px each.
        {"the screen turns", [&] { Screen::SetSize(960, 540); }, {960 - 50 * s, 270 + 150 * s, 100 * s, 100 * s}},
        {"the child moves to another parent", [&] { child->transform().SetParent(&other->transform(), false); },
         {480 - 250 * s, 270 + 50 * s, 100 * s, 100 * s}},
    };
    for (const Case& k : cases) {
        const long long done = ui().layoutCounts().done;
        k.make();
        world.Frame(1.0 / 60);
        EXPECT_GT(ui().layoutCounts().done, done) << k.change;
        ExpectRect(c.ScreenRect(), k.childOnScreen, k.change);
        world.Frame(1.0 / 60);
        // Two frames have run since the count was taken, so a rise of exactly one shows that the
        // second frame found nothing left to do.
        EXPECT_EQ(ui().layoutCounts().done, done + 1) << k.change << ": laid out once, then still again";
    }
    Screen::SetSize(540, 960);
}
