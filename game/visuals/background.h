// Fills the area around the world origin with decoration when the scene starts, so the scene
// need not hold hundreds of objects: either a grid of randomly turned tiles (every second row
// of the first template, the others mixed) or a loose scatter of faint shapes.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/assets.h"
#include "engine/data/prefab.h"

namespace game {

class SeededRandom;

class Background final : public engine::Component {
    ENGINE_COMPONENT(Background)
public:
    static constexpr int kGridHalf = 20;       // columns and rows from -20 to 19
    static constexpr float kScatterHalf = 40;  // shapes anywhere from -40 to 40 on both axes
    static constexpr float kShapesPerDensity = 400;
    static constexpr int kMaxShapes = 1600;  // as many as the grid: a bigger density is a slip
    static constexpr float kMinAlpha = 0.13f;
    static constexpr float kMaxAlpha = 0.3f;

    // The shapes; the first must have a renderer (it also gives the grid its tile size).
    std::vector<engine::AssetRef<engine::Prefab>> tilePrefab;
    bool random = false;  // true: scatter; false: grid
    float density = 0.3f;

    // The number of shapes a scatter of this density makes.
    static int ScatterCount(float density);

    void Start() override;
    void Fields(engine::FieldVisitor& f) override {
        f("tilePrefab", tilePrefab);
        f("random", random);
        f("density", density);
    }

private:
    void Grid(SeededRandom& draw, engine::Vec2 tile);
    void Scatter(SeededRandom& draw);
    engine::GameObject* Make(int templateIndex, engine::Vec3 position, float rotation);
};

}  // namespace game
