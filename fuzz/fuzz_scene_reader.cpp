// A scene file and a template file, read from the assets folder as the game reads them: parsed,
// checked against the component registry and their references resolved.
#include "engine/data/prefab.h"
#include "engine/data/scene_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::SetUp();
    fuzzing::WriteAsset("scenes/Fuzz.json", data, size);
    fuzzing::WriteAsset("prefabs/Fuzz.json", data, size);
    engine::SceneData scene;
    (void)engine::ParseScene("Fuzz", scene);
    engine::LoadResult result;
    (void)engine::Prefab::Parse("prefabs/Fuzz.json", &result);
    return 0;
}
