/*
 * Builds a small menu from JSON and checks that it works as one made in code would: laid out,
 * wired to its target and open to field writes by name. Text is parsed into scene data, references
 * are checked, and then the world is filled and run for a frame. Bindings call operations on a
 * Menu component, which writes to a shared list of calls that the tests read.
 */
#include "ui_test_world.h"

#include "engine/data/json_fields.h"
#include "engine/data/scene_file.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/localized_text.h"
#include "engine/ui/register_ui_types.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "support/status_assert.h"

#include <gtest/gtest.h>

using namespace engine;
using nlohmann::json;

namespace {

// One list for the whole program, since the Menu components are made by the scene builder and the
// test has no handle to pass them. SetUp empties it, so calls do not carry over between tests.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

class Menu final : public Component {
    ENGINE_COMPONENT(Menu)
public:
    void Go(int32_t n) { Calls().push_back("Go:" + std::to_string(n)); }
    void Music(bool on) { Calls().push_back(std::string("Music:") + (on ? "on" : "off")); }
    // The names given here are the ones a binding's "operation" field uses in the scene data.
    static void Operations(OperationTable<Menu>& ops) {
        ops("Go", &Menu::Go);
        ops("Music", &Menu::Music);
    }
};

// References are paths from a root object, such as Canvas/Panel/Stars. The Go binding carries a
// fixed argument, written as type and value; the Music binding has none and receives the toggle's
// new value. The refusal test reaches the Button by position, as the third component of Play, so
// reordering components or objects here means changing its indices too.
const char* kMenu = R"({"objects": [
  {"name": "Menu", "components": [{"type": "Menu"}]},
  {"name": "Canvas", "components": [
     {"type": "RectTransform"},
     {"type": "Canvas", "fields": {"sortingOrder": 2}},
     {"type": "CanvasScaler", "fields": {"referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5}}],
   "children": [
     {"name": "Panel", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
        {"type": "CanvasGroup", "fields": {"alpha": 0.5, "blocksRaycasts": true}}],
      "children": [
        {"name": "Play", "components": [
           {"type": "Image", "fields": {"color": [0.2, 0.8, 0.3, 1]}},
           {"type": "RectTransform", "fields": {"anchoredPosition": [0, -300], "sizeDelta": [400, 160]}},
           {"type": "Button", "fields": {"onClick": [
              {"target": {"ref": "Menu"}, "operation": "Go", "argument": "int 20"}]}}],
         "children": [
           {"name": "Label", "components": [
              {"type": "Text", "fields": {"text": "Play", "fontSize": 64}},
              {"type": "LocalizedText", "fields": {"key": "start"}}]}]},
        {"name": "Stars", "components": [{"type": "ToggleGroup"}]},
        {"name": "Music", "components": [
           {"type": "Image"},
           {"type": "Toggle", "fields": {"isOn": false, "group": {"ref": "Canvas/Panel/Stars"},
              "onValueChanged": [{"target": {"ref": "Menu"}, "operation": "Music"}]}}]},
        {"name": "Speed", "components": [
           {"type": "Slider", "fields": {"minValue": 1, "maxValue": 3, "wholeNumbers": true, "value": 2,
              "fillRect": {"ref": "Canvas/Panel/Speed/Fill"}}}],
         "children": [{"name": "Fill", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}]}]}]})";

class UiSceneDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterUiTypes();
        ComponentRegistry::Register<Menu>();
        Calls().clear();
    }
    // Errors from parsing and from the reference check are gathered together and stop the build
    // before the world is touched, so a failed result leaves it empty.
    LoadResult Build(const json& doc) {
        std::vector<FieldError> errors;
        SceneData scene;
        scene.name = "Menu";
        scene.file = "inline";
        for (size_t i = 0; i < doc["objects"].size(); ++i) {
            scene.roots.emplace_back();
            ParseObject(doc["objects"][i], "/objects/" + std::to_string(i), scene.roots.back(), errors);
        }
        // Runs after the loop because a reference may name an object that is parsed later, as the
        // Speed slider does with its own child Fill.
        CheckReferences(scene.roots, RefScope::Scene, errors);
        if (!errors.empty()) return LoadResult::Fail(DescribeErrors(scene.file, errors));
        BuildScene(world, scene);
        return LoadResult::Ok();
    }
    World world;
};

}  // namespace

TEST_F(UiSceneDataTest, MenuBuiltFromDataIsLaidOutBoundAndClickable) {
    const LoadResult result = Build(json::parse(kMenu));
    ASSERT_TRUE(result.ok()) << result.error();
    // Loading alone is not enough: this frame starts the components and lays out the canvas, and
    // the checks below depend on both.
    world.Frame(1.0f / 60);

    GameObject* play = world.Find("Canvas/Panel/Play");
    ASSERT_TRUE(play);
    auto* button = play->GetComponent<Button>();
    ASSERT_EQ(button->onClick.bindings.size(), 1u);
    EXPECT_EQ(button->onClick.bindings[0].target.get(), world.Find("Menu"));
    // The data names no target graphic, so the button has picked the Image on its own object.
    EXPECT_EQ(button->targetGraphic.get(), play->GetComponent<Image>());
    // 400 x 160 units at half scale, 300 units below the centre of the 540 x 960 screen.
    const Rect r = play->GetComponent<RectTransform>()->ScreenRect();
    // In units the left edge is 540 - 200 = 340 and the bottom is 960 - 300 - 80 = 580; half of
    // each gives 170 and 290.
    EXPECT_NEAR(r.x, 170, 1e-3f);
    EXPECT_NEAR(r.y, 290, 1e-3f);
    EXPECT_NEAR(r.width, 200, 1e-3f);
    // The toggle joined its group through the reference and, as the only one, was turned on
    // when the group started, which its binding heard.
    auto* music = world.Find("Canvas/Panel/Music")->GetComponent<Toggle>();
    EXPECT_EQ(music->group(), world.Find("Canvas/Panel/Stars")->GetComponent<ToggleGroup>());
    EXPECT_TRUE(music->isOn());
    button->Press();
    // The order matters: the toggle's call came during the frame, before the press.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Music:on", "Go:20"}));

    auto* speed = world.Find("Canvas/Panel/Speed")->GetComponent<Slider>();
    EXPECT_EQ(speed->value(), 2);
    // The value 2 lies halfway between 1 and 3, (2 - 1) / (3 - 1), and the fill shows that share
    // through its right anchor.
    EXPECT_FLOAT_EQ(world.Find("Canvas/Panel/Speed/Fill")->GetComponent<RectTransform>()->anchorMax.x, 0.5f);

    // The dump shows references by path, as `query` does.
    const json fields = DumpFields(*button);
    EXPECT_EQ(fields["onClick"][0]["target"], "Menu");
    EXPECT_EQ(fields["onClick"][0]["argument"], "int 20");
    EXPECT_EQ(DumpFields(*play->GetComponent<RectTransform>())["anchoredPosition"], json::array({0.0, -300.0}));
}

TEST_F(UiSceneDataTest, SetCommandReachesBoundInterfaceFields) {
    ASSERT_TRUE(Build(json::parse(kMenu)).ok());
    world.Frame(1.0f / 60);
    auto* rt = world.Find("Canvas/Panel/Play")->GetComponent<RectTransform>();
    ASSERT_TRUE(Succeeded(SetField(*rt, "anchoredPosition", json::array({100, 0}))));
    world.System<UiSystem>().LayoutAll();
    EXPECT_EQ(rt->anchoredPosition(), Vec2(100, 0));
    // 540 + 100 - 200 = 440 units, at half scale.
    EXPECT_NEAR(rt->ScreenRect().x, 220, 1e-3f);

    auto* group = world.Find("Canvas/Panel")->GetComponent<CanvasGroup>();
    // The group sits on the Panel, so the lock has to reach the button from its parent.
    ASSERT_TRUE(Succeeded(SetField(*group, "interactable", false)));
    EXPECT_FALSE(world.Find("Canvas/Panel/Play")->GetComponent<Button>()->IsInteractable());
}

TEST_F(UiSceneDataTest, BindingOfTheWrongFormIsRefusedWithItsPointer) {
    json doc = json::parse(kMenu);
    // A bare number where the binding expects text such as "int 20". The rest of the menu stays
    // valid, so the refusal comes from this field.
    doc["objects"][1]["children"][0]["children"][0]["components"][2]["fields"]["onClick"][0]["argument"] = 20;
    const LoadResult result = Build(doc);
    ASSERT_FALSE(result.ok());
    // Searched for inside the message, which may hold other words around the pointer.
    EXPECT_NE(result.error().find("/objects/1/children/0/children/0/components/2/fields/onClick/0/argument"),
              std::string::npos)
        << result.error();
}
