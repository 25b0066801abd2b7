// The base of every behaviour. Hooks have empty defaults; the world calls them in the order of
// one frame (see world.h). Components talk through their object, their handles and the bus.
#pragma once

#include "engine/core/component_type.h"
#include "engine/core/field_visitor.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/routines/routine.h"

#include <optional>
#include <string>

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    virtual const ComponentType& GetType() const = 0;
    const std::string& typeName() const { return GetType().name; }

    GameObject* gameObject() const { return owner_; }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Lifecycle, in the order the world calls them.
    virtual void Awake() {}        // inside AddComponent / Instantiate / scene activation
    virtual void OnEnable() {}
    virtual void Start() {}        // before the component's first frame step
    virtual void FixedUpdate() {}  // every 0.02 s of game time
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnGUI() {}        // the immediate-mode drawing pass
    virtual void OnPress() {}      // a press began on this object's collider or control
    virtual void OnRelease() {}    // that press ended
    virtual void OnDisable() {}
    virtual void OnDestroy() {}    // once, just before removal

    // Real seconds from the last frame until this component next needs a frame for something it
    // counts in time (a timer counted down in Update, a fade advanced in OnGUI): 0 for the next
    // frame, kNeverDue while nothing it does waits on the clock, and nullopt (the default) when it
    // acts on every frame or cannot tell. A window with nothing to draw sleeps until the first
    // thing due; one that cannot tell keeps it to the world's usual longest frame. Asked only of
    // active, enabled, started components of a type with a per-frame hook of its own.
    virtual std::optional<double> SecondsUntilDue() const { return std::nullopt; }

    // The bound fields: scene data loads them, `query` shows them, Instantiate copies them.
    virtual void Fields(FieldVisitor&) {}

    // Starts a routine owned by this component; it runs at once up to its first wait.
    void StartRoutine(Routine routine);
    void StopAllRoutines();

    template <class T>
    T* GetComponent() const;  // on the same object

private:
    friend class World;
    friend class GameObject;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and no OnDisable since
};

}  // namespace engine

#include "engine/core/game_object.h"
