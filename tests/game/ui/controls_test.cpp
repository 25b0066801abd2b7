// Buttons that lock themselves and post their names, level buttons with their level, the panel
// lock and fades by payload kind, the drop-down, the difficulty toggles and slider.
#include "engine/animation/animator.h"
#include "engine/messages/notification_bus.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/slider.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle.h"
#include "game/ui/button_events.h"
#include "game/ui/button_level_events.h"
#include "game/ui/inactive_gui_manager.h"
#include "game/ui/slider_script.h"
#include "game/ui/toggle_events.h"
#include "game/ui/toggle_group_script.h"
#include "ui_fixture.h"

namespace {

using engine::Value;

// Adds to the UI fixture a way to read back what was posted and a helper that builds a panel. The
// world owns the objects, so the raw pointers handed out are valid until the object is destroyed.
class ControlsTest : public ui_testing::UiTest {
protected:
    // A listener that writes every post of `names` with its payload.
    void Listen(std::initializer_list<const char*> names) {
        auto* r = world.CreateObject("Listener")->AddComponent<Ear>();
        for (const char* n : names) world.bus().Register(r, n);
    }
    class Ear final : public engine::Component {
        ENGINE_COMPONENT(Ear)
    };
    // Turns the traced posts into "name:payload" with the payload as JSON, so a test can compare
    // name, payload and order at once. A level of 5 reads ScreenToTask:{"int":5} and a post
    // without a payload reads Back:null.
    std::vector<std::string> Posts() const {
        std::vector<std::string> out;
        for (const auto& e : trace.Of("post")) out.push_back(e["name"].get<std::string>() + ":" + e["data"].dump());
        return out;
    }
    // The canvas group goes on first, so it is already there when the manager looks for it on its
    // own object. The manager member refers to the panel made last.
    engine::CanvasGroup* Panel(const std::string& name) {
        engine::GameObject* go = world.CreateObject(name);
        auto* group = go->AddComponent<engine::CanvasGroup>();
        manager = go->AddComponent<game::InactiveGUIManager>();
        return group;
    }
    game::InactiveGUIManager* manager = nullptr;
};

TEST_F(ControlsTest, ButtonPostsItsNamesInOrderAndStaysLockedUntilFreed) {
    struct Case {
        std::vector<std::string> names;
    };
    // The second case has no names: the press must still lock the button although nothing is
    // posted.
    for (const Case& c : {Case{{"SetGUIFadeTo0", "ScreenToMenuAdd"}}, Case{{}}}) {
        // The trace is shared by both cases, so the posts of the first one have to go before the
        // second is counted.
        trace.events.clear();
        engine::GameObject* go = world.CreateObject("Button");
        auto* button = go->AddComponent<engine::Button>();
        go->AddComponent<game::ButtonEvents>()->EventNamesOnClick = c.names;
        // Lets the new component start before the press, with its names already set.
        Frames(1);
        button->Press();
        EXPECT_FALSE(button->interactable);
        std::vector<std::string> posted;
        for (const auto& e : trace.Of("post")) posted.push_back(e["name"]);
        EXPECT_EQ(posted, c.names);
        button->Press();  // a locked button takes no click
        EXPECT_EQ(trace.Of("post").size(), c.names.size());
        // Flag and payload disagree on purpose. The button ends up free, which follows the flag
        // and contradicts the payload of false.
        state->gUIfreeToClick = true;
        world.bus().Post(nullptr, "SetGUIfreeToClick", Value(false));  // the payload is not read
        EXPECT_TRUE(button->interactable);
    }
}

TEST_F(ControlsTest, LevelButtonAttachesItsLevelToScreenToTaskInAnyCase) {
    struct Case {
        game::GlobalEnums::EnumLevelName level;
        std::vector<std::string> names;
        std::vector<std::string> expected;
    };
    using L = game::GlobalEnums::EnumLevelName;
    // An Empty level posts nothing, even with names set. The name is compared without regard to
    // case but as a whole: "screentotask" gets the level and keeps its spelling, while
    // "ScreenToTaskAdd10" and "ScreenToTasks" merely begin alike and go out without a payload.
    const Case cases[] = {
        {L::Empty, {"ScreenToTask", "Back"}, {}},
        {L::MatchAdd, {"ScreenToTask", "Back"}, {"ScreenToTask:{\"int\":5}", "Back:null"}},
        {L::TenSub, {"screentotask", "SCREENTOTASK"}, {"screentotask:{\"int\":6}", "SCREENTOTASK:{\"int\":6}"}},
        {L::TenAdd, {"ScreenToTaskAdd10", "ScreenToTasks"}, {"ScreenToTaskAdd10:null", "ScreenToTasks:null"}},
    };
    for (const Case& c : cases) {
        trace.events.clear();
        engine::GameObject* go = world.CreateObject("Level");
        auto* button = go->AddComponent<engine::Button>();
        auto* events = go->AddComponent<game::ButtonLevelEvents>();
        events->EnumLevelName = c.level;
        events->EventNamesOnClick = c.names;
        Frames(1);
        button->Press();
        EXPECT_EQ(Posts(), c.expected) << c.names[0];
        // Unlike the button with ButtonEvents, a level button does not lock itself when pressed.
        EXPECT_TRUE(button->interactable);
    }
}

TEST_F(ControlsTest, PanelLockFollowsThePayloadKind) {
    struct Case {
        const char* message;
        Value payload;
        bool freeFlag;
        bool interactable, blocks;
        float alphaAfterFade;  // -1: no fade
    };
    // A bool decides by itself, and the flag is set to its opposite to show that. A text is
    // compared with the panel's name: its own name locks the panel, another name frees it. For the
    // plain message a bool or a text leaves the panel blocking clicks even when locked. For the
    // hiding message blocking goes together with interactable, and the alpha fades to 1 or 0 with
    // them.
    const Case cases[] = {
        {"SetGUIfreeToClick", Value(), false, false, false, -1},
        {"SetGUIfreeToClick", Value(false), true, false, true, -1},
        {"SetGUIfreeToClick", Value(true), false, true, true, -1},
        {"SetGUIfreeToClick", Value("Panel"), false, false, true, -1},
        {"SetGUIfreeToClick", Value("Other"), false, true, true, -1},
        {"SetGUIfreeToClickAndHide", Value(false), true, false, false, 0},
        {"SetGUIfreeToClickAndHide", Value(true), false, true, true, 1},
        {"SetGUIfreeToClickAndHide", Value(), false, false, false, 0},
        {"SetGUIfreeToClickAndHide", Value("Panel"), false, false, false, 0},
        {"SetGUIfreeToClickAndHide", Value("Other"), false, true, true, 1},  // no flag, still a fade
    };
    for (const Case& c : cases) {
        // The panel starts with the flag true, because a start with it false would already lock
        // the panel. The case's own flag is set afterwards, so the lock seen below comes from the
        // message.
        state->gUIfreeToClick = true;
        engine::CanvasGroup* group = Panel("Panel");
        Frames(1);
        // Halfway between the two ends, so a fade in either direction shows, and an untouched
        // alpha can be told from a finished fade.
        group->alpha = 0.5f;
        state->gUIfreeToClick = c.freeFlag;
        world.bus().Post(nullptr, c.message, c.payload);
        const std::string what = std::string(c.message) + " " + c.payload.ToString();
        EXPECT_EQ(group->interactable, c.interactable) << what;
        EXPECT_EQ(group->blocksRaycasts, c.blocks) << what;
        // At 0.2 s a fade of 0.25 s must still be under way. The further 0.1 s below brings the
        // total to 0.3 s, past its end.
        Seconds(0.2);
        if (c.alphaAfterFade < 0) {
            EXPECT_FLOAT_EQ(group->alpha, 0.5f) << what;
        } else {
            EXPECT_NE(group->alpha, c.alphaAfterFade) << what << " (0.25 s, not at once)";
            Seconds(0.1);
            EXPECT_FLOAT_EQ(group->alpha, c.alphaAfterFade) << what;
        }
        // An old panel would go on receiving the messages of the next case. The frame after it
        // lets the removal finish.
        world.Destroy(group->gameObject());
        Frames(1);
    }
}

TEST_F(ControlsTest, FadesAndDropDown) {
    engine::CanvasGroup* group = Panel("Panel");
    engine::GameObject* content = world.CreateObject("Content");
    auto* contentRect = &engine::RequireRectTransform(*content);
    contentRect->sizeDelta = {100, 300};
    auto* contentAnimator = content->AddComponent<engine::Animator>();
    auto* arrow = world.CreateObject("Arrow")->AddComponent<engine::Animator>();
    // Both animators use the same controller, which gives each of them the isHidden parameter that
    // the scroll messages switch.
    contentAnimator->controller.SetPath("animations/menu_dropdown.controller.json");
    arrow->controller.SetPath("animations/menu_dropdown.controller.json");
    // Assigned before the first frame, because the manager moves the content panel when it starts.
    manager->contentPanel = contentAnimator;
    manager->imageRotate = arrow;
    Frames(1);
    EXPECT_FLOAT_EQ(contentRect->anchoredPosition().y, 550);  // pushed up: its height plus 250

    world.bus().Post(nullptr, "SetGUIFadeTo0");
    Seconds(0.3);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    // The payload of 7 is ignored: the alpha goes to 1, as the message name says.
    world.bus().Post(nullptr, "SetGUIFadeTo1", Value(7));
    Seconds(0.3);
    EXPECT_FLOAT_EQ(group->alpha, 1);

    // The start value is read and not assumed. The first ScrollMenu must flip both animators and
    // the second must bring both back.
    const bool first = contentAnimator->GetBool("isHidden");
    world.bus().Post(nullptr, "ScrollMenu");
    EXPECT_EQ(contentAnimator->GetBool("isHidden"), !first);
    EXPECT_EQ(arrow->GetBool("isHidden"), !first);
    world.bus().Post(nullptr, "ScrollMenu");
    EXPECT_EQ(contentAnimator->GetBool("isHidden"), first);
    EXPECT_EQ(arrow->GetBool("isHidden"), first);

    // Closed already: no animator changes, but the lock is still posted.
    contentAnimator->SetBool("isHidden", true);
    // The arrow is deliberately out of step with the closed content. If closing wrote to the arrow
    // or flipped it, it would turn true and the check below would fail.
    arrow->SetBool("isHidden", false);
    world.bus().Post(nullptr, "ScrollMenuToNormal");
    EXPECT_FALSE(arrow->GetBool("isHidden"));
    // The manager's own post of the lock comes back to its panel, which is therefore no longer
    // interactable.
    EXPECT_FALSE(group->interactable);
    const auto posts = Posts();  // a post is traced once delivered: the inner one first
    EXPECT_NE(std::find(posts.begin(), posts.end(), "SetGUIfreeToClick:{\"bool\":false}"), posts.end());
}

TEST_F(ControlsTest, NoDropDownLeavesTheSceneStartAlone) {
    // A panel with a turning arrow but no drop-down: the start moves nothing, and toggling or
    // closing the missing drop-down leaves the arrow where it was (only the lock is posted).
    state->gUIfreeToClick = false;
    engine::CanvasGroup* group = Panel("Panel");
    engine::RectTransform& panelRect = engine::RequireRectTransform(*group->gameObject());
    // A position other than 0 that a push upwards at the start would change.
    panelRect.SetAnchoredPosition({0, 40});
    auto* arrow = world.CreateObject("Arrow")->AddComponent<engine::Animator>();
    arrow->controller.SetPath("animations/menu_dropdown.controller.json");
    manager->imageRotate = arrow;
    Frames(1);
    EXPECT_FLOAT_EQ(panelRect.anchoredPosition().y, 40);
    // The flag was false before the panel was made, so the start itself locks it and lets clicks
    // through.
    EXPECT_FALSE(group->interactable);
    EXPECT_FALSE(group->blocksRaycasts);
    const bool arrowHidden = arrow->GetBool("isHidden");
    // Drops the posts of the start, so the count below covers just the two scroll messages.
    trace.Clear();
    world.bus().Post(nullptr, "ScrollMenu");
    EXPECT_EQ(arrow->GetBool("isHidden"), arrowHidden);
    world.bus().Post(nullptr, "ScrollMenuToNormal");
    EXPECT_EQ(arrow->GetBool("isHidden"), arrowHidden);
    const auto posts = Posts();
    // Exactly one lock for two messages: ScrollMenuToNormal posts it and ScrollMenu does not.
    EXPECT_EQ(std::count(posts.begin(), posts.end(), "SetGUIfreeToClick:{\"bool\":false}"), 1);
    EXPECT_TRUE(trace.Logs("error").empty());
}

TEST_F(ControlsTest, DifficultyTogglesStartOnTheStoredOneAndSetWithoutSaving) {
    // Difficulties count from 1 and toggles from 0, so a stored 2 switches on toggles[1], and
    // toggles[2] sets 3.
    state->levelDificculty = 2;
    std::vector<engine::Toggle*> toggles;
    auto* group = world.CreateObject("Group")->AddComponent<game::ToggleGroupScript>();
    for (int i = 0; i < 3; ++i) {
        toggles.push_back(world.CreateObject("T")->AddComponent<engine::Toggle>());
        // Set without notifying, so that preparing the toggles cannot change the difficulty or
        // make a sound.
        toggles.back()->SetIsOnWithoutNotify(false);
        group->tg.push_back(toggles.back());
    }
    ForgetSounds();
    Frames(1);
    EXPECT_TRUE(toggles[1]->isOn());
    EXPECT_EQ(Played("audio/click_1.ogg"), 1);  // switching on the stored one is heard
    toggles[2]->SetIsOn(true);
    EXPECT_EQ(state->levelDificculty, 3);
    // The toggle changes the state in memory and writes nothing to storage, unlike the slider
    // below, which saves at once.
    EXPECT_FALSE(engine::Services::Storage().HasKey("LevelDificculty"));
    toggles[2]->SetIsOn(false);  // off: nothing
    EXPECT_EQ(state->levelDificculty, 3);
}

TEST_F(ControlsTest, SliderStoresTheWholePartAndSaves) {
    state->levelDificculty = 1;
    engine::GameObject* go = world.CreateObject("Slider");
    auto* slider = go->AddComponent<engine::Slider>();
    // The range spans the difficulties 1 to 3 and keeps the 2.7 set below inside it.
    slider->minValue = 1, slider->maxValue = 3;
    go->AddComponent<game::SliderScript>();
    ForgetSounds();
    Frames(1);
    EXPECT_FLOAT_EQ(slider->value(), 1);
    EXPECT_EQ(Played("audio/click_1.ogg"), 0);  // the start value is set before listening
    slider->SetValue(2.7f);
    // The fraction is cut off, not rounded: 2.7 becomes 2, where rounding would give 3. State and
    // storage must agree on it.
    EXPECT_EQ(state->levelDificculty, 2);
    EXPECT_EQ(engine::Services::Storage().GetInt("LevelDificculty"), 2);
    Frames(1);
    EXPECT_EQ(Played("audio/click_1.ogg"), 1);
}

TEST_F(ControlsTest, ToggleClicksTwiceWhenCheckedOnceWhenUnchecked) {
    auto* toggle = world.CreateObject("T")->AddComponent<engine::Toggle>();
    toggle->gameObject()->AddComponent<game::ToggleEvents>();
    toggle->SetIsOnWithoutNotify(false);
    Frames(1);
    ForgetSounds();
    toggle->SetIsOn(true);
    Frames(1);
    // The counts run on from one ForgetSounds: checking gives 2 clicks, and unchecking adds one
    // more to make 3.
    EXPECT_EQ(Played("audio/click_1.ogg"), 2);
    toggle->SetIsOn(false);
    Frames(1);
    EXPECT_EQ(Played("audio/click_1.ogg"), 3);
}

}  // namespace
