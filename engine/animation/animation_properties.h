// What an animation curve can drive, by name. The transform's own properties are built in:
//   localPosition.x/.y/.z, localScale.x/.y/.z, localRotation.z (degrees; also localEulerAngles.z)
// Other modules add theirs at registration time, for instance
//   AnimationProperties::Register("alpha", [](GameObject& o, float a) { ... });
//   AnimationProperties::RegisterText("sprite", [](GameObject& o, const std::string& path) { ... });
// Several modules may register the same name (an alpha for sprites and one for interface groups):
// every setter under the name is called, and each leaves alone an object without its component.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class AnimationProperties {
public:
    using FloatSetter = std::function<void(GameObject&, float)>;
    using TextSetter = std::function<void(GameObject&, const std::string&)>;

    static void Register(const std::string& property, FloatSetter setter);
    static void RegisterText(const std::string& property, TextSetter setter);

    // The setters under a name, or nullptr for a name nobody registered. The lists stay where
    // they are as the registry grows, so a clip may keep the pointer.
    static const std::vector<FloatSetter>* Find(const std::string& property);
    static const std::vector<TextSetter>* FindText(const std::string& property);
};

}  // namespace engine
