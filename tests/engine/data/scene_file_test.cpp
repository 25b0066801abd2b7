/*
 * Covers the way of a scene from file to world and back. ParseScene reads scenes/NAME.json into a
 * SceneData and returns the faults it found, BuildScene turns that data into objects and returns
 * the roots, and DumpScene writes live objects as JSON again. Good files are checked through the
 * built world and the Events() log, and bad ones through the exact error text, which names the
 * file, a JSON pointer and what was expected there. Component types have to be registered before
 * parsing.
 */
#include "sample_components.h"

#include "engine/base/file_read.h"
#include "engine/data/object_dump.h"
#include "engine/data/scene_file.h"
#include "support/temp_assets.h"
#include "support/trace_capture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using namespace engine;
using namespace data_test;
using testing_support::TempAssets;
using testing_support::TraceCapture;
using nlohmann::json;

class SceneFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterSamples();
        Events().clear();
    }
    // A failed parse is recorded as a test failure and gives an empty list, so BuildScene is not
    // run on a scene that was only partly read. Callers therefore check the number of roots or
    // look objects up before using them.
    std::vector<GameObject*> Load(const std::string& name) {
        SceneData scene;
        const LoadResult result = ParseScene(name, scene);
        EXPECT_TRUE(result.ok()) << result.error();
        return result ? BuildScene(world, scene) : std::vector<GameObject*>{};
    }

    // Declared before the world, so the temporary folder outlives the objects built from its
    // files.
    TempAssets assets{SKYSUMS_SOURCE_DIR "/tests/engine/data/fixtures"};
    TraceCapture trace;
    World world;
};

TEST_F(SceneFileTest, BuildsObjectsWithTheirFieldsAndResolvedReferences) {
    const auto roots = Load("Meadow");
    // Roots come back in the order of the file; the checks below pick the third and the fourth by
    // index.
    ASSERT_EQ(roots.size(), 4u);
    GameObject* tree = world.Find("Tree");
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->tag(), "Scenery");
    EXPECT_EQ(tree->layer(), 3);
    EXPECT_EQ(tree->transform().localPosition(), (Vec3{1, 2, 3}));
    EXPECT_FLOAT_EQ(tree->transform().localRotation(), 45);
    auto* e = tree->GetComponent<Everything>();
    EXPECT_EQ(e->mood, Mood::cross);
    EXPECT_EQ(e->route.size(), 1u);
    EXPECT_EQ(e->target.get(), tree->Find("Branch3"));
    GameObject* hidden = roots[2];
    EXPECT_EQ(e->anchor.get(), &hidden->transform());  // an inactive object is still a target
    auto* spawner = roots[3]->GetComponent<Spawner>();
    ASSERT_TRUE(spawner->prefab);
    // The field holds the parsed template, not a copy made from it, so the name is read from the
    // template's data.
    EXPECT_EQ(spawner->prefab->root().name, "Balloon");
    EXPECT_EQ(spawner->spawnPoint.get(), &tree->Find("Branch1")->transform());
    EXPECT_TRUE(trace.Errors().empty());
}

TEST_F(SceneFileTest, AwakeSeesReferencesToObjectsLaterInTheFile) {
    Load("Meadow");
    auto* watcher = world.Find("Watcher")->GetComponent<Linker>();
    // Watcher is the first object of the file and Branch3 sits under the second. All objects must
    // therefore exist, and references must be set, before the first Awake runs.
    EXPECT_TRUE(watcher->sawOtherInAwake);
    EXPECT_EQ(watcher->otherNameInAwake, "Branch3");
    EXPECT_EQ(watcher->partner.get(), world.Find("Tree")->GetComponent<Everything>());
    ASSERT_EQ(watcher->many.size(), 3u);
    // An empty reference keeps its place, so the list still has three elements.
    EXPECT_FALSE(watcher->many[2]);
    // A disabled component awakes but is not enabled; the inactive object's waits for its
    // first activation.
    EXPECT_EQ(Events(), (std::vector<std::string>{"off.Awake", "branch3.Awake", "branch3.OnEnable"}));
    // This is the component that logged "off.Awake" without an OnEnable: being disabled holds back
    // OnEnable but not Awake.
    EXPECT_FALSE(world.Find("Tree/Branch1")->GetComponent<Lifecycle>()->enabled());
    Events().clear();
    GameObject* hidden = world.roots()[2];
    // The first activation brings both hooks that were held back, Awake before OnEnable.
    hidden->SetActive(true);
    EXPECT_EQ(Events(), (std::vector<std::string>{"hidden.Awake", "hidden.OnEnable"}));
}

TEST_F(SceneFileTest, LoadDumpLoadGivesTheSameScene) {
    const json first = DumpScene(Load("Meadow"));
    // The dump writes references as bare paths such as "Tree/Branch3", so loading it again also
    // shows that the reader accepts the form the dump produces.
    assets.Write("scenes/Again.json", first.dump(2));
    // Loops over a copy of the root list, so that destroying objects cannot disturb the iteration.
    for (GameObject* root : std::vector<GameObject*>(world.roots())) world.Destroy(root);
    // Clears the destroyed objects out before the second load, so that the old scene and the new
    // one do not stand in the world together under the same names.
    world.RemoveDestroyed();
    const json second = DumpScene(Load("Again"));
    EXPECT_EQ(first, second);
    // The dump is not trivially equal: it carries the loaded values.
    EXPECT_EQ(first["objects"][1]["components"][0]["fields"]["label"], "oak");
    EXPECT_EQ(first["objects"][0]["components"][0]["fields"]["other"], "Tree/Branch3");
    EXPECT_EQ(first["objects"][1]["children"][0]["components"][0]["enabled"], false);
}

TEST_F(SceneFileTest, BadFilesNameFilePointerAndExpectation) {
    struct Case {
        const char* text;
        const char* fault;  // after "FILE: "
    };
    const Case cases[] = {
        {"{\"objects\": [\n  {\"name\": tru}]}", "expected JSON, found a syntax error at line 2, column 15"},
        {"", "expected JSON, found a syntax error at line 1, column 1"},
        {"[]", "/: expected an object ({\"objects\": [...]})"},
        {"{}", "/objects: expected an array of objects"},
        {R"({"objects": [], "lights": 1})", "/lights: expected a key of a scene (objects)"},
        {R"({"objects": [{"tag": "A"}]})", "/objects/0/name: expected a name (every object has one)"},
        {R"({"objects": [{"name": "A"}, {"name": "B"}, {"name": "C", "components": [{"type": "Everything", "fields": {"speed": "fast"}}]}]})",
         "/objects/2/components/0/fields/speed: expected a number"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Mover"}]}]})",
         "/objects/0/components/0/type: expected a registered component type (\"Mover\" is none)"},
        {R"({"objects": [{"name": "A", "components": [{"fields": {}}]}]})",
         "/objects/0/components/0/type: expected the name of a component type"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Lifecycle", "fields": {"lable": "x"}}]}]})",
         "/objects/0/components/0/fields/lable: expected a known field (label)"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Lifecycle", "fields": []}]}]})",
         "/objects/0/components/0/fields: expected an object of fields"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Linker", "fields": {"other": {"ref": "A/Nope"}}}]}]})",
         "/objects/0/components/0/fields/other: expected the path of an object of this scene (\"A/Nope\" names none)"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Linker", "fields": {"other": {"path": "A"}}}]}]})",
         "/objects/0/components/0/fields/other: expected a reference ({\"ref\": path}), a path or null"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Linker", "fields": {"many": ["A", ""]}}]}]})",
         "/objects/0/components/0/fields/many/1: expected a non-empty path"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Spawner", "fields": {"prefab": 3}}]}]})",
         "/objects/0/components/0/fields/prefab: expected {\"prefab\": path} or null"},
        {R"({"objects": [{"name": "A", "transform": {"position": [1]}}]})",
         "/objects/0/transform/position: expected [x, y, z]"},
        {R"({"objects": [{"name": "A", "transform": {"rotaton": 5}}]})",
         "/objects/0/transform/rotaton: expected a key of a transform (position, rotation, scale)"},
        {R"({"objects": [{"name": "A", "layer": 40}]})", "/objects/0/layer: expected an integer from 0 to 31"},
        {R"({"objects": [{"name": "A", "active": "no"}]})", "/objects/0/active: expected true or false"},
        {R"({"objects": [{"name": "A", "children": {}}]})", "/objects/0/children: expected an array of objects"},
        {R"({"objects": [{"name": "A", "children": [{"name": "B"}, {"name": "C", "components": [{"type": "Everything", "fields": {"count": 2.5}}]}]}]})",
         "/objects/0/children/1/components/0/fields/count: expected an integer"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Everything", "fields": {"route": [{"at": [1, 2], "wait": 1}]}}]}]})",
         "/objects/0/components/0/fields/route/0/wait: expected a known field (at, pause)"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Everything", "fields": {"speed": 1e300}}]}]})",
         "/objects/0/components/0/fields/speed: expected a number that fits a float"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Lifecycle", "enabled": "no"}]}]})",
         "/objects/0/components/0/enabled: expected true or false"},
        // Past the range of a double: the JSON library itself cannot hold the number.
        {R"({"objects": [{"name": "A"}, {"name": "B", "transform": {"position": [0, 1e400]}}]})",
         "/objects/1/transform/position/1: expected a value the game can read, found number overflow parsing '1e400'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Spawner", "fields": {"prefab": {"prefab": "../../x.json"}}}]}]})",
         "/objects/0/components/0/fields/prefab: expected an asset path inside the assets folder (\"../../x.json\" leads "
         "out of it)"},
    };
    for (const Case& c : cases) {
        assets.Write("scenes/Bad.json", c.text);
        SceneData scene;
        const LoadResult result = ParseScene("Bad", scene);
        EXPECT_FALSE(result.ok()) << c.text;
        // The whole message is compared, and further faults would add lines of their own, so each
        // text must yield exactly this one fault.
        EXPECT_EQ(result.error(), assets.File("scenes/Bad.json") + ": " + c.fault);
    }
}

TEST_F(SceneFileTest, AMissingTemplateIsAFaultOfTheFileThatNamesIt) {
    assets.Write("scenes/Bad.json",
                 R"({"objects": [{"name": "A", "components": [{"type": "Spawner", "fields": {"prefab": {"prefab": "prefabs/Nope.json"}}}]}]})");
    SceneData scene;
    // The error points at the field in the scene file and gives the full path of the missing
    // template, so a reader learns both where the name stands and what it led to.
    EXPECT_EQ(ParseScene("Bad", scene).error(), assets.File("scenes/Bad.json") +
                                                    ": /objects/0/components/0/fields/prefab: expected the path of a "
                                                    "prefab file (" + assets.File("prefabs/Nope.json") + " is missing)");
}

TEST_F(SceneFileTest, NestingDeeperThanAnySceneNeedsIsRefusedNotFollowed) {
    // Children past what a scene needs are refused by the scene reader; brackets nested past what
    // any file needs are refused before the reader walks them.
    const struct {
        // Counts the wrappings around the innermost object. Each adds two brackets, one for the
        // object and one for its children array.
        int levels;
        const char* fault;
    } cases[] = {
        {100, "expected no deeper nesting (at most 64 levels of children)"},
        {5000, ": expected at most 256 levels of nesting, found more at line 1, column "},
    };
    for (const auto& c : cases) {
        std::string deep = R"({"name": "L"})";
        // Builds from the inside out. With 100 rounds there are 101 objects, 100 children arrays
        // and the two outer brackets: 203 levels, under the limit of 256, so the scene reader gets
        // to refuse them by its own limit of 64. With 5000 rounds there are 10003, and the bracket
        // limit strikes first.
        for (int i = 0; i < c.levels; ++i) deep = R"({"name": "L", "children": [)" + deep + "]}";
        assets.Write("scenes/Deep.json", R"({"objects": [)" + deep + "]}");
        SceneData scene;
        const LoadResult result = ParseScene("Deep", scene);
        ASSERT_FALSE(result.ok()) << c.levels;
        // Looks for a part of the message only, since the column where the limit is passed is left
        // open.
        EXPECT_NE(result.error().find(c.fault), std::string::npos) << result.error();
    }
}

TEST_F(SceneFileTest, AFifoADeviceOrAHugeFileInPlaceOfASceneIsRefusedAtOnce) {
    const std::string file = assets.File("scenes/Odd.json");
    ASSERT_EQ(mkfifo(file.c_str(), 0644), 0);  // with no writer: a plain open would wait for ever
    SceneData scene;
    // The wording is left open here; what matters is that the call returns at all and that its
    // error names the file.
    EXPECT_NE(ParseScene("Odd", scene).error().find(file), std::string::npos);
    // The path has to be free again, because symlink fails on a name that already exists.
    std::filesystem::remove(file);
    ASSERT_EQ(symlink("/dev/zero", file.c_str()), 0);  // would read without end
    EXPECT_NE(ParseScene("Odd", scene).error().find(file), std::string::npos);
    std::filesystem::remove(file);
    // The padding alone is as long as the limit, so the text around it takes the file just past 16
    // MiB. The "pad" key would be a fault as well, but the size is reported instead, so the
    // contents are not judged first.
    assets.Write("scenes/Odd.json", R"({"objects": [], "pad": ")" + std::string(kMaxAssetFileBytes, ' ') + "\"}");
    EXPECT_EQ(ParseScene("Odd", scene).error(),
              file + ": cannot read the file (" + file + " is larger than 16 MiB)");
}

TEST_F(SceneFileTest, EveryFaultOfAFileIsListedOnItsOwnLine) {
    assets.Write("scenes/Bad.json", R"({"objects": [{"name": "A", "layer": -1}, {"name": 3}]})");
    SceneData scene;
    const LoadResult result = ParseScene("Bad", scene);
    const std::string file = assets.File("scenes/Bad.json");
    // Reading goes on after the first fault, and each line repeats the file name so that it can
    // stand alone. A name of the wrong kind also gets another message than a missing one.
    EXPECT_EQ(result.error(), file + ": /objects/0/layer: expected an integer from 0 to 31\n" + file +
                                  ": /objects/1/name: expected a non-empty string");
}

TEST_F(SceneFileTest, UnknownOrUnsafeSceneNamesAreRefused) {
    SceneData scene;
    // The name itself is acceptable here, so the message says which file was looked for.
    EXPECT_EQ(ParseScene("Nowhere", scene).error(),
              "no scene named \"Nowhere\" (" + assets.File("scenes/Nowhere.json") + " is not a file)");
    // Joined to the scenes folder, this name would lead to the Balloon template that the fixtures
    // do contain. The refusal therefore rests on the form of the name and not on a missing file.
    EXPECT_EQ(ParseScene("../prefabs/Balloon", scene).error(), "\"../prefabs/Balloon\" is not a scene name");
    EXPECT_EQ(ParseScene("", scene).error(), "\"\" is not a scene name");
}
