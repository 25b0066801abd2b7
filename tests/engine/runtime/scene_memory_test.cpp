// What a scene change leaves behind: the rasters of art the new scene does not draw go after its
// first frame; art both scenes draw keeps its raster.
#include "engine/runtime/scene_memory.h"

#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/runtime/render_module.h"
#include "engine/scenes/scene_manager.h"
#include "support/temp_assets.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

using namespace engine;

namespace {

std::string Square(const char* colour) {
    return std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><rect width=\"10\" "
                       "height=\"10\" fill=\"") +
           colour + "\"/></svg>";
}

// A camera, and the two pieces of art side by side as sprites 4 units (40 pixels) across: far
// bigger than their own 10 pixels.
std::string SceneDrawing(const char* left, const char* right) {
    std::string objects = R"({"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
        "components": [{"type": "Camera", "fields": {"orthographicSize": 10}}]})";
    for (const auto& [path, x] : {std::pair{left, "-2.5"}, std::pair{right, "2.5"}}) {
        objects += std::string(R"(, {"name": ")") + path + R"(", "transform": {"position": [)" + x +
                   R"(, 0, 0], "scale": [40, 40, 1]},
            "components": [{"type": "SpriteRenderer", "fields": {"sprite": ")" + path + R"("}}]})";
    }
    return "{\"objects\": [" + objects + "]}";
}

}  // namespace

// Whether the world's scene manager is made before the renderer is installed or after it (the
// renderer never makes one: that would move its turn among the systems, and the frame on which
// scenes change), what the menu alone drew goes once the level has drawn its first frame.
TEST(SceneMemoryTest, AfterTheNewScenesFirstFrameOnlyTheRastersItDrewAreKept) {
    testing_support::TempAssets assets;
    assets.Write("menu_hill.svg", Square("#00ff00"));
    assets.Write("sky.svg", Square("#0000ff"));
    assets.Write("level_hill.svg", Square("#008000"));
    assets.Write("scenes/Menu.json", SceneDrawing("sky.svg", "menu_hill.svg"));
    assets.Write("scenes/Level.json", SceneDrawing("sky.svg", "level_hill.svg"));
    RegisterRenderTypes();
    for (const bool scenesFirst : {true, false}) {
        SCOPED_TRACE(scenesFirst ? "scene manager made first" : "renderer installed first");
        Assets::ClearCache();
        World world;
        if (scenesFirst) (void)SceneManager::Of(world);
        InstallRenderer(world, RenderSettings{100, 200});
        EXPECT_EQ(world.FindSystem<SceneManager>() != nullptr, scenesFirst);
        SceneManager& scenes = SceneManager::Of(world);
        auto frame = [&world] { world.Frame(1.0f / 60); };
        ASSERT_TRUE(scenes.LoadSceneNow("Menu").ok());
        frame();
        frame();
        auto menuHill = Assets::Load<Texture>("menu_hill.svg");
        auto sky = Assets::Load<Texture>("sky.svg");
        auto levelHill = Assets::Load<Texture>("level_hill.svg");
        ASSERT_EQ(menuHill->rasterCount(), 1u);
        ASSERT_EQ(sky->rasterCount(), 1u);
        const Texture* skyRaster = &sky->RasterFor(40, 40);
        (void)menuHill->RasterFor(40, 40);  // the menu hill is the last raster asked for before the change

        scenes.LoadScene("Level");
        frame();  // the level comes in at the end of this frame
        EXPECT_EQ(menuHill->rasterCount(), 1u) << "nothing goes before the new scene has drawn";
        frame();  // the level's first frame
        EXPECT_EQ(menuHill->rasterCount(), 0u);
        EXPECT_EQ(levelHill->rasterCount(), 1u);
        ASSERT_EQ(sky->rasterCount(), 1u);
        EXPECT_EQ(&sky->RasterFor(40, 40), skyRaster) << "the sky both scenes draw is not made again";
        (void)menuHill->RasterFor(40, 40);  // asked for, not drawn
        frame();
        EXPECT_EQ(menuHill->rasterCount(), 1u) << "only a scene change lets rasters go";
    }
}
