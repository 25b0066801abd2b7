/*
 * Finds the object drawn topmost under a screen point: the main camera turns the point into a
 * world position, Physics2D lists the colliders there, and the object with the greatest
 * DrawnHeight wins.
 */
#include "engine/core/game_object.h"
#include "engine/input/input_system.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"

#include <tuple>

namespace engine {
namespace {

// How high a collider's object is drawn: sorting layer, order, then the later made on top.
std::tuple<int, int32_t, uint64_t> DrawnHeight(const GameObject& object) {
    const Renderer* r = object.GetComponent<Renderer>();
    // A collider on a parent takes its height from a renderer further down.
    if (!r) r = object.GetComponentInChildren<Renderer>();
    if (!r) return {Renderer::SortingLayerIndex("Default"), 0, 0};
    return {Renderer::SortingLayerIndex(r->sortingLayerName), r->sortingOrder, r->creationIndex()};
}

}  // namespace

GameObject* PickWorldObject(Vec2 screen) {
    const Camera* camera = Camera::main();
    if (!camera) return nullptr;
    const Vec2 point = camera->ScreenToWorldPoint(Vec3(screen)).xy();
    GameObject* best = nullptr;
    std::tuple<int, int32_t, uint64_t> bestHeight{};
    for (Collider2D* collider : Physics2D::OverlapPointAll(point)) {
        GameObject* object = collider->gameObject();
        const auto height = DrawnHeight(*object);
        // Tuples compare from the left, so layer 1, order 0 beats layer 0, order 9; on a full tie
        // the first one listed stays.
        if (!best || height > bestHeight) {
            best = object;
            bestHeight = height;
        }
    }
    return best;
}

}  // namespace engine
