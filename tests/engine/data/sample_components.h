// Test components that bind one field of every kind the data layer knows.
#pragma once

#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/data/prefab.h"

#include <string>
#include <vector>

namespace data_test {

enum class Mood { calm = 0, happy = 1, cross = 2 };

struct Waypoint {
    engine::Vec2 at;
    float pause = 0;
    void Fields(engine::FieldVisitor& f) {
        f("at", at);
        f("pause", pause);
    }
};

// Every kind of field, with defaults a test can tell from loaded values.
class Everything : public engine::Component {
    ENGINE_COMPONENT(Everything)
public:
    int32_t count = 7;
    float speed = 1.5f;
    bool loud = false;
    std::string label = "none";
    engine::Vec2 offset{1, 2};
    engine::Vec3 home{0, 0, 0};
    engine::Color tint = engine::Color::White();
    Mood mood = Mood::calm;
    engine::Ref<engine::GameObject> target;
    engine::Ref<engine::Transform> anchor;
    std::vector<int32_t> numbers;
    std::vector<Waypoint> route;
    Waypoint rest;

    void Fields(engine::FieldVisitor& f) override {
        f("count", count);
        f("speed", speed);
        f("loud", loud);
        f("label", label);
        f("offset", offset);
        f("home", home);
        f("tint", tint);
        f("mood", mood);
        f("target", target);
        f("anchor", anchor);
        f("numbers", numbers);
        f("route", route);
        f("rest", rest);
    }
};

// Holds references to objects and to another component; notes what Awake could see.
class Linker : public engine::Component {
    ENGINE_COMPONENT(Linker)
public:
    engine::Ref<engine::GameObject> other;
    engine::Ref<Everything> partner;
    std::vector<engine::Ref<engine::GameObject>> many;
    bool sawOtherInAwake = false;
    std::string otherNameInAwake;

    void Awake() override {
        sawOtherInAwake = static_cast<bool>(other);
        if (other) otherNameInAwake = other->name();
    }
    void Fields(engine::FieldVisitor& f) override {
        f("other", other);
        f("partner", partner);
        f("many", many);
    }
};

// Holds a template and an anchor, as a spawner in a level would.
class Spawner : public engine::Component {
    ENGINE_COMPONENT(Spawner)
public:
    engine::AssetRef<engine::Prefab> prefab;
    engine::Ref<engine::Transform> spawnPoint;
    void Fields(engine::FieldVisitor& f) override {
        f("prefab", prefab);
        f("spawnPoint", spawnPoint);
    }
};

inline std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

// Writes "label.Hook" for each lifecycle call into Events().
class Lifecycle : public engine::Component {
    ENGINE_COMPONENT(Lifecycle)
public:
    std::string label = "?";
    void Awake() override { Events().push_back(label + ".Awake"); }
    void OnEnable() override { Events().push_back(label + ".OnEnable"); }
    void Start() override { Events().push_back(label + ".Start"); }
    void OnDestroy() override { Events().push_back(label + ".OnDestroy"); }
    void Fields(engine::FieldVisitor& f) override { f("label", label); }
};

inline void RegisterSamples() {
    engine::ComponentRegistry::Register<Everything>();
    engine::ComponentRegistry::Register<Linker>();
    engine::ComponentRegistry::Register<Spawner>();
    engine::ComponentRegistry::Register<Lifecycle>();
}

}  // namespace data_test
