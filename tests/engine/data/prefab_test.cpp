/*
 * Follows a template from its JSON file to live objects. A Prefab is parsed from the file, through
 * Assets or directly, and Instantiate then makes a tree from it, resolves its references and runs
 * its hooks. Component types must be registered before a file that names them is parsed. The tests
 * read results from the world, from the captured trace errors, and from the shared Events() log,
 * whose order shows when the hooks ran.
 */
#include "sample_components.h"

#include "engine/data/instantiate.h"
#include "engine/data/json_fields.h"
#include "engine/data/scene_file.h"
#include "support/temp_assets.h"
#include "support/trace_capture.h"
#include "support/status_assert.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;
using namespace data_test;
using testing_support::TempAssets;
using testing_support::TraceCapture;

class PrefabTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes before any parsing, because a file naming an unregistered component type is
        // rejected.
        RegisterSamples();
        Events().clear();
    }
    std::shared_ptr<Prefab> Balloon() { return Assets::Load<Prefab>("prefabs/Balloon.json"); }

    // Members are destroyed in reverse order, so the world and its objects go while the trace and
    // the assets folder are still there.
    TempAssets assets{SKYSUMS_SOURCE_DIR "/tests/engine/data/fixtures"};
    TraceCapture trace;
    World world;
};

TEST_F(PrefabTest, MakesTheTreeWithFieldsAndPlacement) {
    auto prefab = Balloon();
    ASSERT_TRUE(prefab);
    GameObject* parent = world.CreateObject("Holder");
    parent->transform().SetLocalPosition({10, 0, 0});
    // The placement is in world space even with a parent: under a holder at 10, 0, 0 the world
    // position 1, 2, 0 means a local position of -9, 2, 0.
    GameObject* b = Instantiate(*prefab, Vec3{1, 2, 0}, 90, &parent->transform());
    ASSERT_TRUE(b);
    EXPECT_EQ(b->name(), "Balloon");
    EXPECT_EQ(b->parent(), parent);
    EXPECT_EQ(b->transform().position(), (Vec3{1, 2, 0}));  // a world position
    EXPECT_FLOAT_EQ(b->transform().rotation(), 90);
    EXPECT_EQ(b->transform().localScale(), (Vec3{0.5f, 0.5f, 1}));  // the template's own
    EXPECT_EQ(b->GetComponent<Everything>()->label, "balloon");
    EXPECT_EQ(b->GetComponent<Everything>()->count, 7);  // left out of the file: the default
    ASSERT_TRUE(b->Find("Label"));
    EXPECT_EQ(b->Find("Label")->transform().localPosition(), (Vec3{0, 1, 0}));
    EXPECT_FALSE(b->Find("String")->activeSelf());

    // Without a placement the template's own transform counts as local to the parent: 5, 5, 0
    // under a holder at 10, 0, 0 ends up at 15, 5, 0 in the world.
    GameObject* local = Instantiate(*prefab, &parent->transform());
    EXPECT_EQ(local->transform().localPosition(), (Vec3{5, 5, 0}));
    EXPECT_FLOAT_EQ(local->transform().localRotation(), 10);
    EXPECT_EQ(local->transform().position(), (Vec3{15, 5, 0}));
}

TEST_F(PrefabTest, ReferencesNameTheTemplateOrTheSceneItIsMadeInto) {
    auto prefab = Balloon();
    GameObject* first = Instantiate(*prefab, Vec3{}, 0);
    // No /Sky/Waypoints yet: logged with file and pointer, the reference stays empty.
    auto* l1 = first->GetComponent<Linker>();
    // The unresolved element keeps its place in the list, so the String reference stays at index
    // 1.
    ASSERT_EQ(l1->many.size(), 2u);
    EXPECT_FALSE(l1->many[0]);
    // A missing scene object does not stop the making: the copy exists, and one error tells which
    // reference stayed empty.
    ASSERT_EQ(trace.Errors().size(), 1u);
    EXPECT_EQ(trace.Errors()[0], assets.File("prefabs/Balloon.json") +
                                     ": /components/0/fields/many/0: expected an object of the scene at "
                                     "\"/Sky/Waypoints\" when the template is made");

    GameObject* sky = world.CreateObject("Sky");
    GameObject* waypoints = world.CreateObject("Waypoints", &sky->transform());
    GameObject* second = Instantiate(*prefab, Vec3{}, 0);
    auto* l2 = second->GetComponent<Linker>();
    // The same template now finds the object, so a path with a leading "/" is looked up at each
    // making and not settled when the file is parsed.
    EXPECT_EQ(l2->many[0].get(), waypoints);
    // Paths without "/" name this copy's own objects, never the first copy's.
    EXPECT_EQ(l2->other.get(), second->Find("Label"));
    EXPECT_EQ(l2->many[1].get(), second->Find("String"));  // inactive, still found
    EXPECT_EQ(l2->partner.get(), second->GetComponent<Everything>());
    EXPECT_EQ(l1->other.get(), first->Find("Label"));
}

TEST_F(PrefabTest, AwakeRunsBeforeReturnWithEverythingSetAndInactivePartsWait) {
    GameObject* b = Instantiate(*Balloon(), Vec3{}, 0);
    auto* linker = b->GetComponent<Linker>();
    EXPECT_TRUE(linker->sawOtherInAwake);
    // The name could be read only because references are resolved before the first Awake.
    EXPECT_EQ(linker->otherNameInAwake, "Label");
    // In creation order, each Awake followed by its OnEnable; the inactive String has nothing.
    EXPECT_EQ(Events(), (std::vector<std::string>{"balloon.Awake", "balloon.OnEnable", "label.Awake", "label.OnEnable"}));
    Events().clear();
    // Start is not part of Instantiate; it waits for the next frame of the world.
    world.Frame(1.0f / 60.0f);
    EXPECT_EQ(Events(), (std::vector<std::string>{"balloon.Start", "label.Start"}));
}

TEST_F(PrefabTest, TemplatesAreParsedOnceAndFieldsHoldThemByPath) {
    auto a = Balloon();
    auto b = Balloon();
    EXPECT_EQ(a.get(), b.get());
    GameObject* holder = world.CreateObject("Holder");
    auto* spawner = holder->AddComponent<Spawner>();
    ASSERT_TRUE(Succeeded(SetField(*spawner, "prefab", nlohmann::json{{"prefab", "prefabs/Balloon.json"}})));
    // A field set by path gets the very template already loaded, not a second parse of the file.
    EXPECT_EQ(spawner->prefab.get(), a.get());
    // An asset field is dumped as an object with its path, the same form that SetField takes,
    // whereas an object reference is dumped as a bare path.
    EXPECT_EQ(DumpFields(*spawner)["prefab"], (nlohmann::json{{"prefab", "prefabs/Balloon.json"}}));
    GameObject* made = Instantiate(spawner->prefab, Vec3{3, 0, 0}, 0);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->name(), "Balloon");
}

TEST_F(PrefabTest, AnEmptyOrBrokenTemplateMakesNothingAndSaysSo) {
    AssetRef<Prefab> none;
    EXPECT_EQ(Instantiate(none, Vec3{}, 0), nullptr);
    assets.Write("prefabs/Broken.json", R"({"name": "X", "components": [{"type": "Everything", "fields": {"count": "3"}}]})");
    AssetRef<Prefab> broken("prefabs/Broken.json");
    EXPECT_FALSE(broken);
    // The second argument is the parent; null asks for a root object.
    EXPECT_EQ(Instantiate(broken, nullptr), nullptr);
    const auto errors = trace.Errors();
    // One error for the empty reference and two for the broken one: the fault in the file and the
    // refusal to make anything. The failed load is reported once, although the reference is both
    // tested and used.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0], "Instantiate was given no template");
    EXPECT_EQ(errors[1], assets.File("prefabs/Broken.json") + ": /components/0/fields/count: expected an integer");
    EXPECT_EQ(errors[2], "Instantiate: the template prefabs/Broken.json did not load");
    // The faults were found before any object was created, so no half-made tree is left in the
    // world.
    EXPECT_EQ(world.objectCount(), 0u);
}

TEST_F(PrefabTest, BadTemplateFilesNameFilePointerAndExpectation) {
    struct Case {
        const char* text;
        const char* fault;
    };
    // Pointers start at the root of the template file, and "/" alone means the file's top value. A
    // path into the template itself is checked here at parsing, unlike a scene path with a leading
    // "/", which waits until the template is made.
    const Case cases[] = {
        {"[1]", "/: expected an object"},
        {R"({"components": []})", "/name: expected a name (every object has one)"},
        {R"({"name": "A/B"})", "/name: expected a name without \"/\" (paths use it)"},
        {R"({"name": "X", "colour": 1})",
         "/colour: expected a key of an object (name, tag, layer, active, transform, components, children)"},
        {R"({"name": "X", "components": [{"type": "Linker", "fields": {"other": {"ref": "X/Nope"}}}]})",
         "/components/0/fields/other: expected the path of an object of this template (\"X/Nope\" names none)"},
        {R"({"name": "X", "children": [{"name": "Y", "components": [{"type": "Everything", "fields": {"tint": [1]}}]}]})",
         "/children/0/components/0/fields/tint: expected [r, g, b, a]"},
        {R"({"name": "X", "components": [{"type": "Everything", "feilds": {}}]})",
         "/components/0/feilds: expected a key of a component (type, enabled, fields)"},
    };
    for (const Case& c : cases) {
        assets.Write("prefabs/Bad.json", c.text);
        LoadResult result;
        // The same path is rewritten for each case, and calling Parse directly makes each round
        // read the new text without going through Assets::Load.
        EXPECT_EQ(Prefab::Parse("prefabs/Bad.json", &result), nullptr) << c.text;
        EXPECT_EQ(result.error(), assets.File("prefabs/Bad.json") + ": " + c.fault);
    }
}

namespace {
// Makes a copy of its template from Awake, as a boot object makes the persistent managers.
class Maker : public Component {
    ENGINE_COMPONENT(Maker)
public:
    AssetRef<Prefab> prefab;
    // The two marks around Instantiate show whether the hooks of the made object run inside this
    // call or only after it.
    void Awake() override {
        Events().push_back("maker.Awake");
        Instantiate(prefab, nullptr);
        Events().push_back("maker.Awake-end");
    }
    void OnEnable() override { Events().push_back("maker.OnEnable"); }
    void Fields(FieldVisitor& f) override { f("prefab", prefab); }
};
}  // namespace

TEST_F(PrefabTest, ATemplateMadeInAwakeAwakesAtOnceAndTheRestOfTheSceneAfter) {
    // RegisterSamples does not include this type, so it has to be registered here before
    // ParseScene meets its name.
    ComponentRegistry::Register<Maker>();
    assets.Write("prefabs/Made.json", R"({"name": "Made", "components": [{"type": "Lifecycle", "fields": {"label": "made"}}]})");
    assets.Write("scenes/Boot.json", R"({"objects": [
        {"name": "Maker", "components": [{"type": "Maker", "fields": {"prefab": {"prefab": "prefabs/Made.json"}}}]},
        {"name": "Later", "components": [{"type": "Lifecycle", "fields": {"label": "later"}}]}]})");
    SceneData scene;
    ASSERT_TRUE(ParseScene("Boot", scene).ok());
    BuildScene(world, scene);
    // The made object awakes and is enabled inside the maker's Awake, while the maker's own
    // OnEnable waits for that Awake to return. Later comes last: nested making neither sets off
    // the rest of the scene nor queues behind it.
    EXPECT_EQ(Events(), (std::vector<std::string>{"maker.Awake", "made.Awake", "made.OnEnable", "maker.Awake-end",
                                                  "maker.OnEnable", "later.Awake", "later.OnEnable"}));
}
