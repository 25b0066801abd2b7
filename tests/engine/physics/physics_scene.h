// Small builders for physics tests: objects with a collider (and optionally a rigid body).
#pragma once

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "support/recorder.h"

namespace physics_test {

inline engine::GameObject* Circle(engine::World& world, const char* name, engine::Vec3 at, float radius,
                                  int layer = 0) {
    engine::GameObject* go = world.CreateObject(name);
    go->SetLayer(layer);
    go->transform().SetPosition(at);
    go->AddComponent<engine::CircleCollider2D>()->radius = radius;
    return go;
}

inline engine::GameObject* Box(engine::World& world, const char* name, engine::Vec3 at, engine::Vec2 size,
                               float rotation = 0, int layer = 0) {
    engine::GameObject* go = world.CreateObject(name);
    go->SetLayer(layer);
    go->transform().SetPosition(at);
    go->transform().SetRotation(rotation);
    go->AddComponent<engine::BoxCollider2D>()->size = size;
    return go;
}

// A dynamic circle body of the given radius.
inline engine::Rigidbody2D* Ball(engine::World& world, const char* name, engine::Vec3 at,
                                 float radius = 0.5f) {
    engine::GameObject* go = Circle(world, name, at, radius);
    return go->AddComponent<engine::Rigidbody2D>();
}

inline engine::PhysicsWorld& Physics(engine::World& world) {
    return world.System<engine::PhysicsWorld>();
}

// Runs whole seconds of 1/60 s frames (50 fixed steps per second).
inline void RunSeconds(engine::World& world, float seconds) {
    testing_support::RunFrames(world, static_cast<int>(seconds * 60.0f + 0.5f));
}

}  // namespace physics_test
