/*
 * Maps property names to lists of setters that write a value into a game object. One registry,
 * created on first use with the transform's properties already in it, serves registration and
 * lookup alike. Registering appends to the list under a name, so earlier setters stay in place and
 * run order follows registration order for a caller that walks the list.
 */
#include "engine/animation/animation_properties.h"

#include "engine/core/game_object.h"

#include <unordered_map>

namespace engine {
namespace {

struct Registry {
    // Node-based maps: pointers to the lists survive later registrations.
    std::unordered_map<std::string, std::vector<AnimationProperties::FloatSetter>> floats;
    std::unordered_map<std::string, std::vector<AnimationProperties::TextSetter>> texts;
};

template <class Get, class Set>
AnimationProperties::FloatSetter Axis(Get get, Set set, int axis) {
    // Reads the whole vector, changes one component and writes it back, so separate curves for x
    // and y on one object do not overwrite each other.
    return [get, set, axis](GameObject& o, float v) {
        Vec3 p = (o.transform().*get)();
        (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = v;
        (o.transform().*set)(p);
    };
}

void AddTransformProperties(Registry& r) {
    const char* axes[] = {"x", "y", "z"};
    for (int axis = 0; axis < 3; ++axis) {
        r.floats[std::string("localPosition.") + axes[axis]].push_back(
            Axis(&Transform::localPosition, &Transform::SetLocalPosition, axis));
        r.floats[std::string("localScale.") + axes[axis]].push_back(
            Axis(&Transform::localScale, &Transform::SetLocalScale, axis));
    }
    // Two names share this setter and take degrees.
    auto rotate = [](GameObject& o, float degrees) { o.transform().SetLocalRotation(degrees); };
    r.floats["localRotation.z"].push_back(rotate);
    r.floats["localEulerAngles.z"].push_back(rotate);
}

Registry& Properties() {
    // Built inside a function so that a registration made early, even during static
    // initialisation, finds the registry ready.
    static Registry registry = [] {
        Registry r;
        AddTransformProperties(r);
        return r;
    }();
    return registry;
}

}  // namespace

void AnimationProperties::Register(const std::string& property, FloatSetter setter) {
    // An empty std::function is dropped here because calling one throws; whoever walks the list
    // need not test its entries.
    if (setter) Properties().floats[property].push_back(std::move(setter));
}

void AnimationProperties::RegisterText(const std::string& property, TextSetter setter) {
    if (setter) Properties().texts[property].push_back(std::move(setter));
}

const std::vector<AnimationProperties::FloatSetter>* AnimationProperties::Find(const std::string& property) {
    auto& floats = Properties().floats;
    auto it = floats.find(property);
    // A list that is found has at least one setter, since entries are created only together with a
    // push.
    return it == floats.end() ? nullptr : &it->second;
}

const std::vector<AnimationProperties::TextSetter>* AnimationProperties::FindText(const std::string& property) {
    auto& texts = Properties().texts;
    auto it = texts.find(property);
    return it == texts.end() ? nullptr : &it->second;
}

}  // namespace engine
