// The running game: every game object, the frame loop, the bus, routines and systems.
//
// One frame:
//  1. systems' frame start (input; presses are dispatched)
//  2. Start() of components created since, in creation order (only active, enabled ones)
//  3. fixed steps of 0.02 s of game time: FixedUpdate(), then the systems' fixed step (physics)
//  4. Update()
//  5. routines whose wait is over resume; systems after update (tweens...); delayed destroys due
//  6. LateUpdate(), the immediate-mode pass OnGUI(), then the systems' render
//  7. end of frame: destroyed objects are removed (OnDestroy first), end-of-frame actions run
//     (a scene whose activation was allowed replaces the old one), systems' frame end
#pragma once

#include "engine/core/component_type.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world_system.h"
#include "engine/messages/notification_bus.h"
#include "engine/routines/routine.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* CurrentOrNull();

    // ---- objects ----
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    // Marks for removal at the end of this frame (or `delay` seconds of game time later).
    void Destroy(Object* object, float delay = 0);
    void DontDestroyOnLoad(GameObject* object);
    const std::vector<GameObject*>& roots() const { return roots_; }
    int RootIndex(const GameObject* object) const;
    size_t objectCount() const { return objects_.size(); }
    // An object by path ("A/B/C", a leading "/" allowed) or, without a slash, by name; active only.
    GameObject* Find(std::string_view nameOrPath) const;
    // The first object (active only, unless asked) along a pre-order walk of the roots.
    GameObject* FindFirst(const std::function<bool(GameObject&)>& match, bool includeInactive = false) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    // For a final type T the world's list of the components of exactly that type is read (the
    // built-in player looks for balloons every frame); otherwise every component is looked at.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    // Every component in creation order.
    const std::vector<Component*>& allComponents() const { return components_; }
    // Grows whenever the hierarchy changes shape: an object made or removed, a component added
    // or removed, a parent or a sibling order changed. A walk of the hierarchy kept from one
    // frame to the next (the interface's layout, the renderers to draw) is still whole while it
    // has not moved. Activation and enabling are not counted: they are read as they stand.
    uint64_t shapeVersion() const { return shapeVersion_; }
    void NoteShapeChanged() { ++shapeVersion_; }

    // Awake of components added while a deferral is open runs when the last one closes, so
    // that a scene or template is whole (fields and references set) before any Awake.
    // A deferral opened by an Awake that runs while an earlier batch is being woken (a template
    // made in Awake) wakes only its own batch, so the new objects awake before Instantiate returns
    // and the rest of the earlier batch follows in order.
    class AwakeDeferral {
    public:
        explicit AwakeDeferral(World& world) : world_(world), start_(world.pendingAwake_.size()) {
            ++world_.awakeDeferrals_;
        }
        ~AwakeDeferral() { world_.EndAwakeDeferral(start_); }

    private:
        World& world_;
        size_t start_;
    };

    // ---- frame ----
    // Seconds of unscaled time since the last frame; pass 1.0 / 60 (a double) for exact headless time.
    // A frame is cut to the longest frame (a stall must not make the game jump ahead), unless a
    // longer one was allowed for it.
    void Frame(double unscaledDeltaTime);
    void SetMaximumDeltaTime(double seconds) { maximumDeltaTime_ = seconds; }
    double maximumDeltaTime() const { return maximumDeltaTime_; }
    // Real seconds from the last frame until the first thing falls due: a routine's timed wait, a
    // delayed destruction, or whatever a component or system that counts time from frame to frame
    // says (Component::SecondsUntilDue). Anything that cannot tell (a routine waiting on a
    // condition, a component not yet started or that has not said) counts as due one longest
    // frame (maximumDeltaTime) after the last frame; infinity when nothing is timed. A window
    // with nothing changing on it may sleep this long. `cannotTell`, if given, gets a line for
    // each thing that could not tell.
    double SecondsUntilDue(std::vector<std::string>* cannotTell = nullptr) const;
    // The next frame may last up to `seconds` (more than the longest frame): the window slept
    // that long because nothing was due before then. It takes every fixed step of its game time,
    // so game time, fixed time and physics come out as they would after the shorter frames it
    // stands for.
    void AllowLongerFrame(double seconds) { longerFrame_ = seconds; }
    // Runs at the end of the current frame, after removals.
    void AtEndOfFrame(std::function<void()> action) { endOfFrame_.push_back(std::move(action)); }
    // Removes at once every marked object (also used when a scene is replaced).
    void RemoveDestroyed();

    // ---- scenes (the scene manager keeps the details) ----
    int activeSceneHandle() const { return activeScene_; }
    void SetActiveScene(int handle) { activeScene_ = handle; }
    int NewSceneHandle() { return ++lastSceneHandle_; }

    // ---- services of the world ----
    NotificationBus& bus() { return bus_; }
    void StartRoutine(Component& owner, Routine routine);
    void StopRoutines(const Component& owner);
    size_t routineCount() const;

    template <class S>
    S& System();  // made on first use
    template <class S>
    S* FindSystem() const;
    void AddSystem(std::type_index type, std::unique_ptr<WorldSystem> system);

    // A value this world keeps for a higher floor (the input's picture of the frame, the launch
    // settings the game's installer hands its components): made on first use, gone with the
    // world. An inner world has its own; the outer one's are untouched by it.
    template <class T>
    T& Local();
    template <class T>
    T* FindLocal() const;

private:
    friend class GameObject;
    friend class Component;
    struct RoutineEntry {
        Ref<Component> owner;
        const Component* ownerKey;
        Routine routine;
        bool stopped = false;
    };
    struct DelayedDestroy {
        double time;
        Ref<Object> target;
    };

    // The systems and the locals are both lists of (type, owner of one value of that type).
    template <class T, class List>
    static T* FindByType(const List& list) {
        for (auto& [type, held] : list) {
            if (type == typeid(T)) return static_cast<T*>(held.get());
        }
        return nullptr;
    }
    // By index: a phase may make a system on first use (a press that starts a scene load).
    template <class F>
    void ForEachSystem(F&& f) {
        for (size_t i = 0; i < systems_.size(); ++i) f(*systems_[i].second);
    }
    void RegisterComponent(Component& c);
    void Activate(Component& c);
    void OnActivationChanged(GameObject& root, bool active);
    void OnParentChanged(GameObject& object);
    void EndAwakeDeferral(size_t from);
    void RunStarts();
    void RunFixedSteps(double unscaledDeltaTime);
    void TickRoutines();
    void FireDelayedDestroys();
    void MarkDestroyed(GameObject& object);
    void RemoveObject(GameObject& object, std::vector<GameObject*>& out);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<Component*> components_;
    // The same components by their own type, each list in creation order.
    std::unordered_map<std::type_index, std::vector<Component*>> byType_;
    const std::vector<Component*>& OfExactType(std::type_index type) const;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<Component>> pendingAwake_;
    int awakeDeferrals_ = 0;
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<std::function<void()>> endOfFrame_;
    bool destroyMarked_ = false;
    uint64_t shapeVersion_ = 0;
    NotificationBus bus_;
    std::vector<std::pair<std::type_index, std::unique_ptr<WorldSystem>>> systems_;
    double fixedAccumulator_ = 0;
    double scaledDeltaTime_ = 0;
    double maximumDeltaTime_ = 0.1;
    double longerFrame_ = 0;  // the next frame's allowance beyond maximumDeltaTime_, if any
    int activeScene_ = 0;
    int lastSceneHandle_ = 0;
    World* previous_ = nullptr;
    Clock clock_;
    RandomSource random_;
    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> locals_;
};

// Shorthands for the running world.
void Destroy(Object* object, float delay = 0);
void DontDestroyOnLoad(GameObject* object);

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    if constexpr (std::is_final_v<T>) {
        for (Component* c : OfExactType(typeid(T))) {
            if (includeInactive || c->gameObject()->activeInHierarchy()) return static_cast<T*>(c);
        }
        return nullptr;
    }
    for (Component* c : components_) {
        if (!includeInactive && !c->gameObject()->activeInHierarchy()) continue;
        if (auto* t = dynamic_cast<T*>(c)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    if constexpr (std::is_final_v<T>) {
        for (Component* c : OfExactType(typeid(T))) {
            if (includeInactive || c->gameObject()->activeInHierarchy()) out.push_back(static_cast<T*>(c));
        }
        return out;
    }
    for (Component* c : components_) {
        if (!includeInactive && !c->gameObject()->activeInHierarchy()) continue;
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    }
    return out;
}

template <class S>
S& World::System() {
    if (S* s = FindSystem<S>()) return *s;
    auto system = std::make_unique<S>();
    S& ref = *system;
    system->takesPartInFrames_ = detail::DeclaredBelow<WorldSystem>(&S::OnFrameStart) ||
                                 detail::DeclaredBelow<WorldSystem>(&S::OnFixedStep) ||
                                 detail::DeclaredBelow<WorldSystem>(&S::OnAfterUpdate) ||
                                 detail::DeclaredBelow<WorldSystem>(&S::OnRender) ||
                                 detail::DeclaredBelow<WorldSystem>(&S::OnFrameEnd);
    AddSystem(typeid(S), std::move(system));
    return ref;
}

template <class S>
S* World::FindSystem() const {
    return FindByType<S>(systems_);
}

template <class T>
T& World::Local() {
    if (T* value = FindLocal<T>()) return *value;
    auto value = std::make_shared<T>();
    T& ref = *value;
    locals_.emplace_back(typeid(T), std::move(value));
    return ref;
}

template <class T>
T* World::FindLocal() const {
    return FindByType<T>(locals_);
}

}  // namespace engine
