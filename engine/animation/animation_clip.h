// An animation: curves that drive named properties of an object (or of a descendant, by relative
// path), sprite-frame keys, and events that call an operation by name at given times. Clips load
// from JSON (assets/animations/*.json, format in animation_clip_reader.h) or are built in code.
#pragma once

#include "engine/animation/animation_curve.h"
#include "engine/animation/animation_properties.h"
#include "engine/messages/value.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {

class Component;
class GameObject;

struct AnimationEvent {
    float time = 0;
    std::string function;  // an operation of a component on the animated object
    Value argument;        // none, or an int, float, bool or text
};

class AnimationClip {
public:
    explicit AnimationClip(std::string name = {}) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    bool loop = false;

    // Seconds; unless set, the time of the last key or event.
    float length() const;
    void SetLength(float seconds) { length_ = seconds; }

    // `path` is relative to the animated object ("" for the object itself). A second curve for the
    // same path and property replaces the first.
    void SetCurve(const std::string& path, const std::string& property, AnimationCurve curve);
    void SetTextCurve(const std::string& path, const std::string& property, TextCurve curve);
    void AddEvent(AnimationEvent event);  // kept in time order
    void ClearCurves();

    const std::vector<AnimationEvent>& events() const { return events_; }
    size_t curveCount() const { return curves_.size() + textCurves_.size(); }

    // The clip's own time for `played` seconds of play: wrapped when looping, held at the end otherwise.
    double LocalTime(double played) const;
    // Applies the pose at `played` seconds of play to `root` and the descendants the curves name.
    void Sample(GameObject& root, double played) const;
    // Calls the events met while play went from `from` to `to` seconds (each loop of a looping
    // clip counts again); the event at `from` itself only when `includeFrom`. `keepGoing` is asked
    // after every call: an event may stop the player, change its state or remove the object.
    void FireEvents(GameObject& target, Component* sender, double from, double to, bool includeFrom,
                    const std::function<bool()>& keepGoing) const;

    // The asset loader: assets/<path>. A missing or broken file logs one error naming it (with
    // the JSON pointer of the fault) and gives nullptr.
    static std::shared_ptr<AnimationClip> Load(const std::string& path);

private:
    template <class Curve, class Setters>
    struct Binding {
        std::string path;
        std::string property;
        Curve curve;
        mutable const Setters* setters = nullptr;  // found on first use
    };
    using FloatBinding = Binding<AnimationCurve, std::vector<AnimationProperties::FloatSetter>>;
    using TextBinding = Binding<TextCurve, std::vector<AnimationProperties::TextSetter>>;

    GameObject* TargetOf(GameObject& root, const std::string& path) const;
    void WarnOnce(const std::string& text) const;
    void CallEvent(GameObject& target, Component* sender, const AnimationEvent& event) const;

    std::string name_;
    float length_ = -1;
    std::vector<FloatBinding> curves_;
    std::vector<TextBinding> textCurves_;
    std::vector<AnimationEvent> events_;
    mutable std::set<std::string> warned_;
};

}  // namespace engine
