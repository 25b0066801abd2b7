// The immediate-mode pass: drawn after the world and the overlays, greatest depth first, with
// rectangles from the top-left corner.
#include "render_fixture.h"

#include "engine/render/gui.h"
#include "engine/render/painter.h"

using namespace engine;
using render_testing::Near;

namespace {

struct Cover {
    Rect rect;
    Color color;
    int32_t depth;
};

// Draws its covers every OnGUI, the way fades and flashes do.
class CoverDrawer final : public Component {
    ENGINE_COMPONENT(CoverDrawer)
public:
    std::vector<Cover> covers;
    std::shared_ptr<Texture> white = Texture::Create(2, 2, Color::White());
    void OnGUI() override {
        for (const Cover& c : covers) GUI::DrawTexture(c.rect, white.get(), c.color, c.depth);
    }
};

class GuiTest : public render_testing::RenderTest {
protected:
    CoverDrawer* drawer = world.CreateObject("Covers")->AddComponent<CoverDrawer>();
};

TEST_F(GuiTest, RectanglesStartAtTheTopLeft) {
    drawer->covers = {{{0, 0, 50, 20}, {1, 0, 0, 1}, 0}};
    Frames();
    EXPECT_TRUE(Near(render->FramePixel(10, 190), {1, 0, 0}));  // near the top
    EXPECT_TRUE(Near(render->FramePixel(10, 10), kSky));        // near the bottom
    EXPECT_TRUE(Near(render->FramePixel(60, 190), kSky));
}

TEST_F(GuiTest, LowerDepthIsInFrontAndEqualDepthsKeepCallOrder) {
    const Rect all{0, 0, 100, 200};
    drawer->covers = {{all, {1, 0, 0, 1}, -1000}, {all, {0, 1, 0, 1}, 5}, {all, {1, 1, 0, 1}, -1000}};
    Frames();
    EXPECT_TRUE(Near(render->FramePixel(50, 100), {1, 1, 0}));
}

TEST_F(GuiTest, CoverIsOverTheWorldAndAlphaBlends) {
    AddSprite("Red", {1, 0, 0, 1}, {0, 0, 0});
    drawer->covers = {{{0, 0, 100, 200}, {0, 0, 0, 0.5f}, -1000}};
    Frames();
    EXPECT_TRUE(Near(At({0, 0, 0}), {0.5f, 0, 0}, 0.03f));
    EXPECT_TRUE(Near(At({3, 3, 0}), {0, 0, 0.5f}, 0.03f));
}

TEST_F(GuiTest, DrawsLastOnlyForTheFrameTheyWereMadeIn) {
    drawer->covers = {{{0, 0, 100, 200}, {1, 0, 0, 1}, 0}};
    Frames();
    EXPECT_EQ(render->lastFrameStats().guiDraws, 1);
    drawer->covers.clear();
    Frames();
    EXPECT_EQ(render->lastFrameStats().guiDraws, 0);
    EXPECT_TRUE(Near(render->FramePixel(50, 100), kSky));
}

TEST_F(GuiTest, DefaultColourAndDepthAreResetEveryFrame) {
    GUI::color = {1, 0, 0, 1};
    GUI::depth = 7;
    Frames();
    EXPECT_EQ(GUI::color, Color::White());
    EXPECT_EQ(GUI::depth, 0);
}

TEST_F(GuiTest, OverlaysDrawBetweenTheWorldAndTheCovers) {
    std::vector<std::string> calls;
    render->AddOverlayDrawer(10, [&](Painter& p) {
        calls.push_back("late");
        p.FillRect({0, 0, 100, 100}, {0, 1, 0, 1});  // the bottom half, in screen points
    });
    const int early = render->AddOverlayDrawer(-10, [&](Painter&) { calls.push_back("early"); });
    drawer->covers = {{{0, 0, 50, 200}, {1, 0, 0, 1}, 0}};  // the left half
    Frames();
    EXPECT_EQ(calls, (std::vector<std::string>{"early", "late"}));
    EXPECT_TRUE(Near(render->FramePixel(75, 50), {0, 1, 0}));
    EXPECT_TRUE(Near(render->FramePixel(25, 50), {1, 0, 0}));
    EXPECT_TRUE(Near(render->FramePixel(75, 150), kSky));
    render->RemoveOverlayDrawer(early);
    calls.clear();
    Frames();
    EXPECT_EQ(calls, (std::vector<std::string>{"late"}));
}

TEST_F(GuiTest, NullTextureDrawsNothingAndNoRendererDropsTheCall) {
    GUI::DrawTexture({0, 0, 10, 10}, static_cast<const Texture*>(nullptr));
    Frames();
    EXPECT_EQ(render->lastFrameStats().guiDraws, 0);
    World bare;  // no render system: calls are dropped, not kept forever
    GUI::DrawTexture({0, 0, 10, 10}, drawer->white.get(), Color::White(), 0);
    SUCCEED();
}

}  // namespace

// Headless runs draw only when a picture is asked for; the picture must still show the latest
// state and that frame's covers, never an older frame.
TEST_F(GuiTest, OnDemandDrawingShowsTheLatestFrameOnlyWhenAsked) {
    render->SetDrawOnDemand(true);
    drawer->covers = {{{0, 0, 100, 200}, {1, 0, 0, 1}, 0}};
    Frames();
    const int drawnBefore = render->lastFrameStats().guiDraws;
    Frames();
    EXPECT_EQ(render->lastFrameStats().guiDraws, drawnBefore);  // nothing drawn frame by frame
    EXPECT_TRUE(Near(render->FramePixel(50, 100), {1, 0, 0}));
    EXPECT_EQ(render->lastFrameStats().guiDraws, 1);
    drawer->covers = {{{0, 0, 100, 200}, {0, 1, 0, 1}, 0}};
    Frames();
    EXPECT_TRUE(Near(render->FramePixel(50, 100), {0, 1, 0}));
    drawer->covers.clear();
    Frames();
    EXPECT_TRUE(Near(render->FramePixel(50, 100), kSky));
    render->SetDrawOnDemand(false);
}
