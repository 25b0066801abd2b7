// Every screen of the game at every window shape a child or a parent may give it, from a small
// portrait phone to a full HD landscape monitor: the real scenes, headless, visited in turn (the
// splash, the main menu's three pages, its questions, its settings drop-down, the parents' gate
// and page, both level menus, both task levels), and on each the window is turned through the four sizes while the screen shows, as a window
// resized or put in full screen would be. At each size: every control a child can tap lies
// inside the window, is big enough for a finger, overlaps no other control and is what a tap at
// its middle reaches; every text shows whole inside the window, and a button's label stays
// inside its button. In the level menus a best score of three digits keeps clear of its star.
#include "real_game.h"

#include "engine/platform/screen.h"
#include "engine/render/fonts.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/core/game_state.h"
#include "game/parents/parents_gate.h"
#include "game/ui/drop_down_panel.h"
#include "game/ui/main_menu2.h"
#include "game/ui/menu_keys.h"
#include "game/ui/rate_us_script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::Rect;

constexpr float kSmallestTargetPx = 48;  // about 9 mm on an ordinary monitor, more on a phone
constexpr float kStarGapPx = 4;

struct WindowSize {
    int width, height;
};
const WindowSize kSizes[] = {{540, 960}, {360, 640}, {1280, 720}, {1920, 1080}};

std::string Describe(const Rect& r) {
    std::ostringstream s;
    s << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
    return s.str();
}

bool Inside(const Rect& inner, const Rect& outer, float slack = 0.5f) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.x + inner.width <= outer.x + outer.width + slack &&
           inner.y + inner.height <= outer.y + outer.height + slack;
}

float OverlapArea(const Rect& a, const Rect& b) {
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

void Collect(GameObject& o, std::vector<GameObject*>& out) {
    out.push_back(&o);
    for (engine::Transform* child : o.transform().children()) Collect(*child->gameObject(), out);
}

std::vector<GameObject*> AllObjects(engine::World& world) {
    std::vector<GameObject*> out;
    for (GameObject* root : world.roots()) Collect(*root, out);
    return out;
}

bool HasAncestorNamed(const GameObject& o, const std::string& name) {
    for (const GameObject* p = o.parent(); p; p = p->parent())
        if (p->name() == name) return true;
    return false;
}

engine::Selectable* OwningControl(GameObject& o) {
    for (GameObject* p = o.parent(); p; p = p->parent())
        if (auto* s = p->GetComponent<engine::Selectable>()) return s;
    return nullptr;
}

// In both languages: the Macedonian texts are the longer.
class ScreenLayoutTest : public scene_testing::RealGame, public ::testing::WithParamInterface<std::string> {
protected:
    std::string Language() const override { return GetParam(); }

    // Checks the screen as it stands; with `only` set, just the controls and texts under it
    // (an open question: what lies under its veil cannot be reached anyway).
    void CheckScreen(const std::string& what, GameObject* only = nullptr) {
        for (const WindowSize& size : kSizes) {
            // Every size needs its own fonts; until the font cache can drop a font that a run being
            // made still uses, it is emptied between sizes (between runs, where that is safe).
            engine::Fonts::Clear();
            engine::Screen::SetSize(size.width, size.height);
            Frame();  // what follows the window's size does so in its frame
            CheckAt(what + " at " + std::to_string(size.width) + "x" + std::to_string(size.height), only);
            CheckScoresClearOfStars();
        }
        engine::Screen::SetSize(kSizes[0].width, kSizes[0].height);
        Frame();
    }

    void CheckAt(const std::string& what, GameObject* only) {
        SCOPED_TRACE(what);
        auto& ui = world().System<engine::UiSystem>();
        ui.LayoutAll();
        const Rect window{0, 0, static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
        auto inScope = [&](GameObject& o) {
            if (!o.activeInHierarchy()) return false;
            if (only && &o != only && !o.transform().IsChildOf(&only->transform())) return false;
            // The map's other pages wait off the screen, whole.
            auto* rt = o.GetComponent<engine::RectTransform>();
            return !(rt && HasAncestorNamed(o, "PanelButtons") && OverlapArea(rt->ScreenRect(), window) <= 0);
        };

        struct Control {
            std::string path;
            Rect rect;
        };
        std::vector<Control> controls;
        for (GameObject* o : AllObjects(world())) {
            auto* s = o->GetComponent<engine::Selectable>();
            // A control that only shows (the level's progress bar) is no tap target.
            if (!s || !s->isActiveAndEnabled() || !s->interactable || !inScope(*o)) continue;
            const Rect r = o->GetComponent<engine::RectTransform>()->ScreenRect();
            controls.push_back({o->path(), r});
            EXPECT_TRUE(Inside(r, window)) << o->path() << " " << Describe(r) << " is not inside the window";
            EXPECT_GE(std::min(r.width, r.height), kSmallestTargetPx) << o->path() << " " << Describe(r);
            const auto hit = ui.Raycast(r.center());
            EXPECT_EQ(hit.target, o) << o->path() << ": a tap at its middle reaches "
                                     << (hit.target ? hit.target->path() : std::string("nothing"));
        }
        EXPECT_FALSE(controls.empty() && only) << "no control under " << only->path();
        for (size_t i = 0; i < controls.size(); ++i)
            for (size_t j = i + 1; j < controls.size(); ++j)
                EXPECT_LE(OverlapArea(controls[i].rect, controls[j].rect), 1.0f)
                    << controls[i].path << " " << Describe(controls[i].rect) << " overlaps " << controls[j].path << " "
                    << Describe(controls[j].rect);

        for (GameObject* o : AllObjects(world())) {
            auto* text = o->GetComponent<engine::Text>();
            if (!text || !text->isActiveAndEnabled() || text->text.empty() || !inScope(*o)) continue;
            const Rect ink = text->InkScreenRect();
            EXPECT_TRUE(Inside(ink, window)) << o->path() << " \"" << text->text << "\" " << Describe(ink);
            engine::Selectable* control = OwningControl(*o);
            if (!control) continue;
            const Rect button = control->gameObject()->GetComponent<engine::RectTransform>()->ScreenRect();
            // A label laid out on its button (not a caption hung below it) stays on it.
            if (Inside(o->GetComponent<engine::RectTransform>()->ScreenRect(), button)) {
                EXPECT_TRUE(Inside(ink, button, 1)) << o->path() << " \"" << text->text << "\" " << Describe(ink)
                                                    << " spills out of its button " << Describe(button);
            }
        }
    }

    // In the level menus, a best score of three digits keeps clear of its star.
    void CheckScoresClearOfStars() {
        if (Scene().rfind("MenuLevel", 0) != 0) return;
        for (int range : {10, 20, 50, 100}) {
            const std::string button = "LevelMenu/CanvasLevelMenu/Button" + std::to_string(range);
            auto* score = Find<engine::Text>(button + "/Score");
            auto* star = Find<engine::Image>(button + "/Star");
            ASSERT_TRUE(score && star) << button;
            EXPECT_EQ(score->text, "999");
            const Rect ink = score->InkScreenRect();
            const Rect drawn = star->DrawnRect();
            const float starRight = star->rectTransform().LocalToScreen({drawn.x + drawn.width, drawn.y}).x;
            EXPECT_GE(ink.x - starRight, kStarGapPx) << button << ": score " << Describe(ink) << ", star ends at " << starRight;
        }
    }

};

TEST_P(ScreenLayoutTest, EveryScreenFitsEveryWindowWithLargeSeparateControls) {
    Frame();
    Frame();
    ASSERT_EQ(Scene(), "Boot");
    CheckScreen("the splash");

    ASSERT_TRUE(ReachScene("MenuMain1"));
    auto* menu = Find<game::MainMenu2>("MainMenu");
    ASSERT_NE(menu, nullptr);
    CheckScreen("the main menu's middle page");
    menu->MapMoveLeft();
    Seconds(1.0);
    CheckScreen("the difficulty page");
    menu->MapMoveRight();
    menu->MapMoveRight();
    Seconds(1.5);
    CheckScreen("the rate-us page");

    auto* rateUs = Find<game::RateUsScript>("MainMenu/CanvasMainMenu/PanelButtons/PageRight/RateUs");
    ASSERT_NE(rateUs, nullptr);
    rateUs->Click();
    CheckScreen("the rate-us question", world().Find("MainMenu/CanvasMainMenu/RatePanel"));
    auto* keys = Find<game::MenuKeys>("MainMenu/CanvasMainMenu");
    ASSERT_NE(keys, nullptr);
    auto* gate = Find<game::ParentsGate>("MainMenu/CanvasMainMenu/GateRate");
    ASSERT_NE(gate, nullptr);
    gate->Open();  // "Rate now" asks a grown-up first
    CheckScreen("the parents' gate", world().Find("MainMenu/CanvasMainMenu/GateRate/Panel"));
    keys->Escape();  // cancels the gate
    EXPECT_FALSE(gate->isOpen());
    keys->Escape();  // closes the rate-us question
    keys->Escape();  // asks to quit
    CheckScreen("the quit question", world().Find("MainMenu/CanvasMainMenu/QuitPanel"));
    keys->Escape();

    menu->MapMoveLeft();  // back to the middle page, then the settings drop-down down over it
    Seconds(1.0);
    world().bus().Post(nullptr, "ScrollMenu");
    Seconds(1.0);
    ASSERT_TRUE(Find<game::DropDownPanel>("MainMenu/CanvasMainMenu/DropDown/Content")->isOpen());
    CheckScreen("the settings drop-down");
    keys->Escape();
    Seconds(1.0);

    for (auto* score : {&game::GameState::Instance->ScoreAdd10, &game::GameState::Instance->ScoreAdd20,
                        &game::GameState::Instance->ScoreAdd50, &game::GameState::Instance->ScoreAdd100,
                        &game::GameState::Instance->ScoreSub10, &game::GameState::Instance->ScoreSub20,
                        &game::GameState::Instance->ScoreSub50, &game::GameState::Instance->ScoreSub100})
        *score = 999;
    ASSERT_TRUE(Open("ScreenToParents", "ParentsPage"));
    CheckScreen("the parents' page");
    ASSERT_TRUE(Open("ScreenToMenuAdd", "MenuLevelAdd"));
    CheckScreen("the addition ranges");
    ASSERT_TRUE(Open("ScreenToMenuSub", "MenuLevelSub"));
    CheckScreen("the subtraction ranges");
    ASSERT_TRUE(Open("ScreenToTaskAdd20", "LevelTaskAdd"));
    CheckScreen("an addition level waiting for Start");
    ASSERT_TRUE(Open("ScreenToTaskSub100", "LevelTaskSub"));
    CheckScreen("a subtraction level waiting for Start");
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreenLayoutTest, ::testing::Values("en-US", "mk"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param == "mk" ? std::string("Macedonian") : std::string("English");
                         });

}  // namespace
