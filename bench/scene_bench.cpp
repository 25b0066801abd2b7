// Costs of scene data: making and removing a 50-object template, copying a live 50-object
// tree, and loading a 500-object scene file (read, check, replace, build). The files are
// written to a temporary assets folder by the benchmark itself.
#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/data/instantiate.h"
#include "engine/data/scene_file.h"
#include "engine/scenes/scene_manager.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A component with a typical handful of fields: numbers, a colour, a list and a reference.
class Drifter : public engine::Component {
    ENGINE_COMPONENT(Drifter)
public:
    float speed = 1;
    int32_t score = 0;
    bool wobble = false;
    std::string label;
    engine::Color tint;
    std::vector<engine::Vec2> path;
    engine::Ref<engine::GameObject> target;
    // The names given here are the keys that Object writes under "fields", so renaming a field on
    // one side only would leave the benchmark loading a different set of values than it writes.
    void Fields(engine::FieldVisitor& f) override {
        f("speed", speed);
        f("score", score);
        f("wobble", wobble);
        f("label", label);
        f("tint", tint);
        f("path", path);
        f("target", target);
    }
};

// Builds the JSON of one object with one Drifter, its values varied by `i`: for 3 the position is
// about (0.3, 0.6, 0), the score 3, wobble false and the label "n3". The JSON library takes a
// brace list for an object only when each element is a pair that starts with a string, so the
// extra braces around the component make a list of one, and the number pairs of "path" stay lists.
nlohmann::json Object(const std::string& name, int i, const std::string& targetPath) {
    return {{"name", name},
            {"transform", {{"position", {i * 0.1, i * 0.2, 0}}, {"rotation", i}}},
            {"components",
             {{{"type", "Drifter"},
               {"fields",
                {{"speed", 1.5},
                 {"score", i},
                 {"wobble", i % 2 == 0},
                 {"label", "n" + std::to_string(i)},
                 {"tint", {1, 0.5, 0.25, 1}},
                 {"path", {{0, 0}, {1, 2}, {3, 4}}},
                 {"target", {{"ref", targetPath}}}}}}}}};
}

// A root with `groups` children of `perGroup` - 1 leaves each: groups * perGroup objects in all.
nlohmann::json Tree(const std::string& rootName, int groups, int perGroup) {
    nlohmann::json root = Object(rootName, 0, rootName);
    root["children"] = nlohmann::json::array();
    // Number 0 has gone to the root, so `n` is both the next object's number and the count of
    // objects made so far.
    int n = 1;
    for (int g = 0; g < groups; ++g) {
        const std::string groupName = "G" + std::to_string(g);
        nlohmann::json group = Object(groupName, n++, rootName);
        group["children"] = nlohmann::json::array();
        // The second test makes room for the root in the total. With 5 groups of 10, G0 to G3 take
        // numbers 1 to 40, then G4 takes 41 and has only eight leaves, 42 to 49, which gives 50
        // objects with the root.
        for (int k = 1; k < perGroup && n < groups * perGroup; ++k) {
            // A leaf refers to its group by full path, such as "Flock/G2", while groups and the
            // root refer to the root, so loading has references of differing depth to resolve.
            group["children"].push_back(Object("L" + std::to_string(k), n++, rootName + "/" + groupName));
        }
        root["children"].push_back(std::move(group));
    }
    return root;
}

// Sets up the assets folder for one benchmark run and takes it away again. Each benchmark declares
// it first, so it is destroyed last, after the world and the prefab. Two alive at once would share
// one folder, and the first to go would delete it under the other.
class BenchAssets {
public:
    BenchAssets() {
        // The process id keeps the folders of two benchmark programs running at the same time
        // apart.
        root_ = std::filesystem::temp_directory_path() / ("skysums_scene_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_ / "prefabs");
        std::filesystem::create_directories(root_ / "scenes");
        engine::Assets::SetRoot(root_.string());
        engine::ComponentRegistry::Register<Drifter>();
    }
    ~BenchAssets() {
        engine::Assets::SetRoot("assets");
        // With an error code a failed removal is ignored instead of thrown, since an exception
        // leaving a destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    // The stream is a temporary, so the file is closed before Write returns and can be loaded by
    // the next statement.
    void Write(const std::string& path, const nlohmann::json& json) { std::ofstream(root_ / path) << json.dump(1); }

private:
    std::filesystem::path root_;
};

void BM_InstantiateAndDestroy50ObjectTemplate(benchmark::State& state) {
    BenchAssets assets;
    assets.Write("prefabs/Flock.json", Tree("Flock", 5, 10));
    engine::World world;
    auto prefab = engine::Assets::Load<engine::Prefab>("prefabs/Flock.json");
    // The count is checked because the item rate below multiplies by a fixed 50; a tree of another
    // size would give a wrong cost per object.
    if (!prefab || prefab->root().CountObjects() != 50) {
        state.SkipWithError("the template did not load with 50 objects");
        return;
    }
    for (auto _ : state) {
        engine::GameObject* made = engine::Instantiate(*prefab, engine::Vec3{1, 2, 0}, 0);
        world.Destroy(made);
        world.RemoveDestroyed();  // what the end of the frame does
    }
    state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(BM_InstantiateAndDestroy50ObjectTemplate);

void BM_CopyAndDestroy50ObjectLiveTree(benchmark::State& state) {
    BenchAssets assets;
    assets.Write("prefabs/Flock.json", Tree("Flock", 5, 10));
    engine::World world;
    auto prefab = engine::Assets::Load<engine::Prefab>("prefabs/Flock.json");
    if (!prefab) {
        state.SkipWithError("the template did not load");
        return;
    }
    // Made once, outside the timed loop, and never destroyed in it, so each round copies the same
    // live tree.
    engine::GameObject* original = engine::Instantiate(*prefab, engine::Vec3{}, 0);
    for (auto _ : state) {
        engine::GameObject* made = engine::Instantiate(original, engine::Vec3{1, 2, 0}, 0);
        world.Destroy(made);
        world.RemoveDestroyed();
    }
    state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(BM_CopyAndDestroy50ObjectLiveTree);

// Returns the size of the file in bytes.
size_t WriteBigScene(BenchAssets& assets) {
    nlohmann::json objects = nlohmann::json::array();
    // The roots need different names, because the references inside each tree start with its
    // root's name.
    for (int i = 0; i < 10; ++i) objects.push_back(Tree("Area" + std::to_string(i), 5, 10));
    const nlohmann::json scene = {{"objects", objects}};
    assets.Write("scenes/Big.json", scene);
    // Uses the same indent as Write, so that the length matches the file; changing one alone would
    // falsify the byte rate.
    return scene.dump(1).size();
}

void BM_Load500ObjectScene(benchmark::State& state) {
    BenchAssets assets;
    WriteBigScene(assets);
    engine::World world;
    engine::SceneManager& scenes = engine::SceneManager::Of(world);
    for (auto _ : state) {
        // The world outlives the rounds, so from the second round on the time includes removing
        // the previous 500 objects.
        const engine::LoadResult result = scenes.LoadSceneNow("Big");  // removes the previous copy first
        if (!result) {
            state.SkipWithError(result.error().c_str());
            // A range-based benchmark loop does not end by itself after SkipWithError, so it has
            // to be left explicitly.
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * 500);
    // Read after the last round: a number that grew with the iterations would mean that earlier
    // copies stay in the world.
    state.counters["objects"] = static_cast<double>(world.objectCount());
}
BENCHMARK(BM_Load500ObjectScene)->Unit(benchmark::kMillisecond);

// The read-and-check part alone, for comparison with the whole load.
void BM_Parse500ObjectScene(benchmark::State& state) {
    BenchAssets assets;
    const size_t bytes = WriteBigScene(assets);
    engine::World world;
    for (auto _ : state) {
        // A new SceneData each round, so no parse starts from the contents of the one before.
        engine::SceneData scene;
        benchmark::DoNotOptimize(engine::ParseScene("Big", scene).ok());
    }
    state.SetItemsProcessed(state.iterations() * 500);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_Parse500ObjectScene)->Unit(benchmark::kMillisecond);

}  // namespace
