// A window's frames are drawn only when the picture would change: a still scene draws nothing,
// and every kind of change (renderers, cameras, particles, the interface, immediate-mode draws)
// draws exactly the frames it needs.
#include "render_fixture.h"

#include "engine/particles/particle_system.h"
#include "engine/render/gui.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include <functional>

using namespace engine;

namespace {

// Runs a small scene with drawing on change switched on, and counts how many frames are really
// drawn. The constructor builds a red sprite, a world text and a canvas with an image and a
// caption, and keeps pointers to them for the tests to alter. DrawnOf steps frames and reads the
// drawn flag after each one. A test first lets the scene go still, then makes a change and
// compares the counts, because a frame drawn while the scene is still settling could not be put
// down to the change.
class DrawWhenChangedTest : public render_testing::RenderTest {
protected:
    DrawWhenChangedTest() {
        render->SetDrawWhenChanged(true);
        mover = AddSprite("Mover", {1, 0, 0, 1}, {0, 0, 0});
        GameObject* labelObject = world.CreateObject("Label");
        labelObject->transform().SetPosition({0, -6, 0});
        label = labelObject->AddComponent<TextMesh>();
        label->text = "3+4=";
        GameObject* canvasObject = world.CreateObject("Canvas");
        canvasObject->AddComponent<Canvas>();
        GameObject* panel = world.CreateObject("Panel", &canvasObject->transform());
        RequireRectTransform(*panel).sizeDelta = {40, 20};
        RequireRectTransform(*panel).SetAnchoredPosition({0, 70});
        image = panel->AddComponent<Image>();
        GameObject* caption = world.CreateObject("Caption", &canvasObject->transform());
        RequireRectTransform(*caption).sizeDelta = {60, 20};
        RequireRectTransform(*caption).SetAnchoredPosition({0, -70});
        text = caption->AddComponent<Text>();
        text->text = "Start";
    }
    // How many of the next n frames were drawn.
    int DrawnOf(int n) {
        // With n of 0 no frame is run and the result is 0; the table test below relies on this
        // when it asks for showsAfter - 1 frames.
        int drawn = 0;
        for (int i = 0; i < n; ++i) {
            Frames();
            // The stats describe the last frame only, so they are read after every single step;
            // stepping several frames at once would lose the earlier flags.
            drawn += render->lastFrameStats().drawn ? 1 : 0;
        }
        return drawn;
    }
    SpriteRenderer* mover = nullptr;
    TextMesh* label = nullptr;
    Image* image = nullptr;
    Text* text = nullptr;
};

TEST_F(DrawWhenChangedTest, AStillSceneDrawsOnceThenNothing) {
    EXPECT_EQ(DrawnOf(1), 1) << "the first frame is always drawn";
    EXPECT_EQ(DrawnOf(20), 0);
    // The count covers exactly the 20 undrawn frames: the drawn one before them is not in it.
    EXPECT_EQ(render->quietFrames(), 20);
    EXPECT_TRUE(render_testing::Near(At({0, 0, 0}), {1, 0, 0})) << "the picture shown is the one last drawn";
}

TEST_F(DrawWhenChangedTest, EachKindOfChangeDrawsOneFrame) {
    // The cases run in table order on one scene and no change is undone. Cases that use mover must
    // therefore stand before the one that destroys its object, since the pointer may not be used
    // afterwards.
    struct Case {
        const char* name;
        std::function<void()> change;
        int showsAfter = 1;  // frames until the change is in the picture
    };
    const Case cases[] = {
        {"a sprite moves", [&] { mover->transform().SetPosition({1, 1, 0}); }},
        {"a sprite turns", [&] { mover->transform().SetRotation(30); }},
        {"a sprite fades", [&] { mover->color.a = 0.5f; }},
        {"a sprite is hidden", [&] { mover->SetEnabled(false); }},
        {"a sprite flips across", [&] { mover->flipX = true; }},
        {"a sprite flips upside down", [&] { mover->flipY = true; }},
        {"a sprite gets another picture", [&] { mover->SetSprite(render_testing::SolidSprite({0, 0, 1, 1})); }},
        {"a sprite sorts higher", [&] { mover->sortingOrder = 7; }},
        {"a sprite goes to another sorting layer", [&] { mover->sortingLayerName = "Foreground"; }},
        {"a sprite's object goes to another layer", [&] { mover->gameObject()->SetLayer(3); }},
        {"a text is retexted", [&] { label->text = "3+4=7"; }},
        {"a renderer appears", [&] { AddSprite("New", {0, 1, 0, 1}, {2, 2, 0}); }},
        {"a renderer goes", [&] { world.Destroy(mover->gameObject()); }, 2},  // drawn until removed
        {"the camera moves", [&] { cameraObject->transform().SetPosition({0.5f, 0, -10}); }},
        {"the camera zooms", [&] { camera->orthographicSize = 8; }},
        {"the sky changes colour", [&] { camera->backgroundColor = {1, 1, 0, 1}; }},
        {"an interface image fades", [&] { image->color.a = 0.3f; }},
        {"an interface text changes", [&] { text->text = "Go"; }},
        {"an interface element moves", [&] { image->rectTransform().SetAnchoredPosition({10, 0}); }},
        {"an element is switched off", [&] { text->gameObject()->SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lets the frames caused by the setup or by the previous case pass; their number does not
        // matter, so the result is dropped.
        DrawnOf(5);
        // An ASSERT, because the counts after the change mean nothing if the scene was not still
        // before it.
        ASSERT_EQ(DrawnOf(3), 0) << "still before the change";
        c.change();
        // With showsAfter at 1 this asks for no frames at all. For the destroyed renderer it is 2,
        // so one undrawn frame has to come before the drawn one.
        EXPECT_EQ(DrawnOf(c.showsAfter - 1), 0);
        EXPECT_EQ(DrawnOf(1), 1) << "drawn as soon as it shows";
        // Watches two frames beyond kSettleFrames, so that a redraw coming late, at the end of
        // that span, is counted too.
        EXPECT_EQ(DrawnOf(RenderSystem::kSettleFrames + 2), 0) << "and then still again";
    }
}

TEST_F(DrawWhenChangedTest, LiveParticlesAndImmediateDrawsKeepDrawing) {
    DrawnOf(3);
    auto* sparks = world.CreateObject("Sparks")->AddComponent<ParticleSystem>();
    sparks->emission.enabled = false;  // only the five below
    sparks->startLifetime = 0.2f;
    sparks->Emit(5);
    EXPECT_EQ(DrawnOf(6), 6) << "particles alive move every frame";
    // Only a lower bound, as the particles die somewhere within these ten frames. With the 6
    // before, at least 11 frames are drawn, and the next check allows none after the 16th.
    EXPECT_GE(DrawnOf(10), 5) << "alive for 0.2 s";
    EXPECT_EQ(DrawnOf(20), 0) << "gone: still again";

    auto white = Texture::Create(4, 4, Color::White());
    // Making a texture that nothing shows must not cause a draw, so the draws counted below come
    // from the immediate call alone.
    EXPECT_EQ(DrawnOf(3), 0);
    for (int i = 0; i < 3; ++i) {
        // An immediate draw lasts for one frame, so it is issued again before each step. Frame 0
        // differs from the picture before it and is drawn; frames 1 and 2 repeat the same call and
        // are not.
        GUI::DrawTexture({10, 10, 20, 20}, white.get(), Color::White(), 0);
        Frames();
        EXPECT_EQ(render->lastFrameStats().drawn, i == 0) << "the same immediate draw, frame " << i;
    }
    Frames();
    EXPECT_TRUE(render->lastFrameStats().drawn) << "the immediate draw has gone";
}

TEST_F(DrawWhenChangedTest, RedrawsWhenAskedAndNeverWhileHidden) {
    DrawnOf(3);
    render->RequestRedraw();
    // Two frames are stepped and one is drawn: the first uses the request up.
    EXPECT_EQ(DrawnOf(2), 1) << "an expose or a resize redraws once";
    render->SetHidden(true);
    // Moved while hidden, so the single frame drawn after showing the window again has to pick up
    // a change made when nothing was being drawn.
    mover->transform().SetPosition({2, 0, 0});
    EXPECT_EQ(DrawnOf(5), 0) << "a hidden window draws nothing, even when things move";
    render->SetHidden(false);
    EXPECT_EQ(DrawnOf(2), 1) << "shown again: drawn once, with the sprite where it is now";
    EXPECT_TRUE(render_testing::Near(At({2, 0, 0}), {1, 0, 0}));
}

}  // namespace
