/*
 * Runs the game loop over components, routines and systems, and owns the objects they belong to.
 * CreateObject and RegisterComponent fill the lists; Frame advances the clock and walks them phase
 * by phase, with flags on each component deciding which callbacks it gets. Destroy only sets marks
 * or queues a delayed request; RemoveDestroyed later runs the last callbacks, unlinks the raw
 * pointers and frees the memory. Worlds nest: a new one becomes current and its destructor puts
 * the previous one back, so they must end in reverse order of creation.
 */
#include "engine/core/world.h"

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#endif

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

namespace engine {
namespace {
World* g_current = nullptr;
constexpr int kMaxFixedStepsPerFrame = 8;

// A system's type as written in the code, where the compiler can say.
std::string TypeName(std::type_index type) {
#if __has_include(<cxxabi.h>)
    int status = 0;
    // The demangler returns a buffer from malloc, so it is released with free rather than delete.
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                    std::free);
    if (status == 0 && readable) return readable.get();
#endif
    return type.name();
}

// "Type on path/of/object", for the list of what cannot tell when it is next due.
std::string Describe(const Component* c) {
    return c ? c->typeName() + " on " + c->gameObject()->path() : std::string("a removed component");
}
}  // namespace

World::World() : previous_(g_current), random_(RandomSource::Current()) {
    g_current = this;
    Time::current_ = &clock_;
    RandomSource::current_ = &random_;
}

World::~World() {
    // Every object is marked and removed while this world is still current, so OnDisable and
    // OnDestroy can reach it through Current. Routines and systems are cleared before the switch
    // for the same reason.
    for (auto& object : objects_) MarkDestroyed(*object);
    RemoveDestroyed();
    routines_.clear();
    systems_.clear();
    g_current = previous_;
    // An inner world gives the outer one its clock and draws back; the outermost leaves its time
    // readable and its draws to carry on from.
    if (g_current) {
        Time::current_ = &g_current->clock_;
        RandomSource::current_ = &g_current->random_;
    } else {
        Time::Idle(clock_);
        RandomSource::Idle(random_);
    }
}

World& World::Current() {
    assert(g_current && "no running world");
    return *g_current;
}

World* World::CurrentOrNull() { return g_current; }

// ---- objects --------------------------------------------------------------------------------

GameObject* World::CreateObject(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<GameObject>(std::move(name)));
    GameObject* object = objects_.back().get();
    object->sceneHandle_ = activeScene_;
    roots_.push_back(object);
    ++shapeVersion_;
    // The object enters as a root and is then reparented. Passing false keeps its local values, so
    // it sits at the parent's origin instead of holding its world place.
    if (parent) object->transform().SetParent(parent, false);
    return object;
}

int World::RootIndex(const GameObject* object) const {
    auto it = std::find(roots_.begin(), roots_.end(), object);
    return it == roots_.end() ? -1 : static_cast<int>(it - roots_.begin());
}

void World::OnParentChanged(GameObject& object) {
    ++shapeVersion_;
    auto it = std::find(roots_.begin(), roots_.end(), &object);
    if (object.transform().parent()) {
        if (it != roots_.end()) roots_.erase(it);
        // A child takes the scene of the root it now hangs under. An object that loses its parent
        // goes to the end of the roots and keeps the handle it had.
        object.sceneHandle_ = object.transform().root()->gameObject()->sceneHandle_;
    } else if (it == roots_.end()) {
        roots_.push_back(&object);
    }
}

void World::Destroy(Object* object, float delay) {
    if (!object || object->destroyPending_) return;
    if (delay > 0) {
        // The target is not marked yet, so it goes on running and a later call without delay can
        // still destroy it sooner. The due time is in game time, which follows timeScale.
        delayedDestroys_.push_back({Time::timeAsDouble() + delay, Ref<Object>(object)});
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        MarkDestroyed(*go);
    } else if (dynamic_cast<Component*>(object)) {
        // Only the component is marked; its object and the other components stay.
        object->destroyPending_ = true;
        destroyMarked_ = true;
    } else {
        Log::Warning("a transform cannot be destroyed on its own; destroy its game object");
    }
}

// Marks the whole subtree and its components at once, so the frame's later phases skip them
// although they are still in the lists until RemoveDestroyed.
void World::MarkDestroyed(GameObject& object) {
    object.destroyPending_ = true;
    destroyMarked_ = true;
    for (auto& c : object.components_) c->destroyPending_ = true;
    for (Transform* child : object.transform().children()) MarkDestroyed(*child->gameObject());
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // The flag goes on the root, so asking for a nested child keeps the whole tree it belongs to.
    GameObject* root = object->transform().root()->gameObject();
    root->survivesSceneLoad_ = true;
}

GameObject* World::FindFirst(const std::function<bool(GameObject&)>& match, bool includeInactive) const {
    GameObject* found = nullptr;
    for (GameObject* root : roots_) {
        root->VisitSubtree(includeInactive, [&](const GameObject& o) {
            // The test of found keeps the first match even if the walk calls the visitor again
            // after it returned false.
            if (!found && match(const_cast<GameObject&>(o))) found = const_cast<GameObject*>(&o);
            return !found;
        });
        if (found) break;
    }
    return found;
}

GameObject* World::Find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') == std::string_view::npos) {
        return FindFirst([&](GameObject& o) { return o.name() == nameOrPath; });
    }
    if (nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
    const size_t slash = nameOrPath.find('/');
    const std::string_view rootName = nameOrPath.substr(0, slash);
    // Roots may share a name, so one that lacks the rest of the path does not end the search. For
    // "/A/B" the leading slash is gone by now, rootName is "A" and "B" is looked up below each
    // active root of that name.
    for (GameObject* root : roots_) {
        if (root->name() != rootName || !root->activeInHierarchy()) continue;
        GameObject* found = slash == std::string_view::npos ? root : root->Find(nameOrPath.substr(slash + 1));
        if (found && found->activeInHierarchy()) return found;
    }
    return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    return FindFirst([&](GameObject& o) { return o.CompareTag(tag); });
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    FindFirst([&](GameObject& o) {
        if (o.CompareTag(tag)) out.push_back(&o);
        // Never reporting a match makes FindFirst visit every active object.
        return false;
    });
    return out;
}

// ---- component lifecycle --------------------------------------------------------------------

const std::vector<Component*>& World::OfExactType(std::type_index type) const {
    // One shared empty list, so the returned reference stays valid for a type that has no
    // components.
    static const std::vector<Component*> none;
    auto it = byType_.find(type);
    return it == byType_.end() ? none : it->second;
}

void World::RegisterComponent(Component& c) {
    components_.push_back(&c);
    ++shapeVersion_;
    // typeid on a reference gives the dynamic type, so the component must be fully constructed
    // before it is registered. RemoveDestroyed uses the same key to take it out again.
    byType_[typeid(c)].push_back(&c);
    pendingStart_.push_back(Ref<Component>(&c));
    if (!c.owner_->activeInHierarchy()) return;  // Awake waits for the first activation
    if (awakeDeferrals_ > 0) {
        pendingAwake_.push_back(Ref<Component>(&c));
        return;
    }
    Activate(c);
}

// Awake once, then OnEnable if the component is enabled.
void World::Activate(Component& c) {
    // Awake may remove its own component, so the reference is tested before the component is read
    // again. Both flags are set before their callbacks, so a nested Activate does not repeat them.
    const Ref<Component> keep(&c);
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    if (keep && c.enabled_ && !c.enabledCalled_ && c.owner_->activeInHierarchy()) {
        c.enabledCalled_ = true;
        c.OnEnable();
    }
}

void World::EndAwakeDeferral(size_t from) {
    // Only the last open deferral wakes anything; one closed inside another leaves its entries to
    // the outer one. The count is already 0 during the loop. If entry 1 of 4 opens a deferral in
    // its Awake, that one starts at 4, wakes what it added, cuts the list back to 4, and this loop
    // goes on with entry 2.
    if (--awakeDeferrals_ > 0) return;
    // Awake may add components (and open deferrals of its own, which wake their own part and
    // take it off the end again); take the list as it grows.
    for (size_t i = from; i < pendingAwake_.size(); ++i) {
        Component* c = pendingAwake_[i].get();
        if (c && !c->destroyPending() && c->owner_->activeInHierarchy()) Activate(*c);
    }
    pendingAwake_.resize(std::min(from, pendingAwake_.size()));
}

void World::OnActivationChanged(GameObject& root, bool active) {
    // Collected before any callback runs, because callbacks may change the hierarchy being walked.
    std::vector<Ref<Component>> affected;
    root.VisitSubtree(true, [&](const GameObject& o) {
        // An object switched off by itself stays inactive whatever happens above it, so its
        // subtree is left out. The root is let through because its own flag may already be off
        // when it is being deactivated.
        if (!o.activeSelf() && &o != &root) return false;
        for (auto& c : o.components_) affected.emplace_back(c.get());
        return true;
    });
    for (const Ref<Component>& ref : affected) {
        Component* c = ref.get();
        if (!c) continue;
        if (active) {
            if (awakeDeferrals_ > 0 && !c->awoken_) pendingAwake_.push_back(ref);
            else Activate(*c);
        } else {
            StopRoutines(*c);  // a deactivated object's routines end, as they do on removal
            if (c->enabledCalled_) {
                // Cleared before the call, so each OnEnable is paired with one OnDisable even if
                // the callback leads back here.
                c->enabledCalled_ = false;
                c->OnDisable();
            }
        }
    }
}

// ---- frame ----------------------------------------------------------------------------------

void World::Frame(double unscaledDeltaTime) {
    // The clocks add doubles: float steps of 1/60 would drift a frame's worth within minutes.
    const double dt = std::clamp(unscaledDeltaTime, 0.0, std::max(maximumDeltaTime_, longerFrame_));
    // The allowance serves one frame only. With a maximum of 0.1, a stall of 0.5 s counts as 0.1,
    // but after AllowLongerFrame(2) a frame of 1.5 s passes whole and the next is cut to 0.1
    // again.
    longerFrame_ = 0;
    const double scaled = dt * clock_.timeScale;
    ++clock_.frameCount;
    clock_.unscaledDeltaTime = static_cast<float>(dt);
    clock_.deltaTime = static_cast<float>(scaled);
    clock_.unscaledTime += dt;
    clock_.time += scaled;
    scaledDeltaTime_ = scaled;

    ForEachSystem([&](WorldSystem& s) { s.OnFrameStart(); });
    RunStarts();
    RunFixedSteps(dt);
    // By index with the size read each turn, since Update may add components and reallocate the
    // list. A newcomer has not started, so it is passed over until RunStarts has reached it.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c->started_ && !c->destroyPending() && c->isActiveAndEnabled()) c->Update();
    }
    TickRoutines();
    ForEachSystem([&](WorldSystem& s) { s.OnAfterUpdate(); });
    // Comes before LateUpdate, so an object whose delay has run out gets neither that nor OnGUI
    // this frame.
    FireDelayedDestroys();
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c->started_ && !c->destroyPending() && c->isActiveAndEnabled()) c->LateUpdate();
    }
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        // Asks for awoken_ and not started_, so a component made during this frame can get OnGUI
        // before its Start.
        if (c->awoken_ && !c->destroyPending() && c->isActiveAndEnabled()) c->OnGUI();
    }
    ForEachSystem([&](WorldSystem& s) { s.OnRender(); });

    RemoveDestroyed();
    // An action may queue another (a scene that loads one more); those run next frame.
    std::vector<std::function<void()>> actions;
    actions.swap(endOfFrame_);
    for (auto& action : actions) action();
    bus_.DropRemoved();
    ForEachSystem([&](WorldSystem& s) { s.OnFrameEnd(); });
}

void World::RunStarts() {
    std::vector<Ref<Component>> pending;
    // Swapped out so that components added by a Start, and those put back below, wait for the next
    // frame instead of being taken in this loop.
    pending.swap(pendingStart_);
    for (const Ref<Component>& ref : pending) {
        Component* c = ref.get();
        if (!c || c->destroyPending()) continue;
        if (!c->awoken_ || !c->isActiveAndEnabled()) {
            pendingStart_.push_back(ref);  // starts on the first frame it is active and enabled
            continue;
        }
        c->started_ = true;
        c->Start();
    }
}

// A frame that falls far behind drops the fixed steps it cannot take (kMaxFixedStepsPerFrame
// for each longest frame it lasts); an allowed longer frame takes as many as the longest frames
// it stands for would have.
void World::RunFixedSteps(double unscaledDeltaTime) {
    const double step = clock_.fixedDeltaTime;
    fixedAccumulator_ += scaledDeltaTime_;
    // A frame of 0.25 s with a maximum of 0.1 gives ceil(2.5) = 3 longest frames, hence 24 steps.
    // The epsilon stops a rounding excess from counting as one more frame, and the upper bound
    // keeps the product within an int.
    const double longestFrames = std::ceil(unscaledDeltaTime / maximumDeltaTime_ - kTimeEpsilon);
    const int maxSteps = kMaxFixedStepsPerFrame * static_cast<int>(std::clamp(longestFrames, 1.0, 1e6));
    int steps = 0;
    // The rest is carried over: with steps of 0.02, a frame of 0.05 takes two and leaves 0.01, and
    // the next 0.05 takes three. The epsilon lets a step through when the sum falls short by
    // rounding alone.
    while (fixedAccumulator_ >= step - kTimeEpsilon && steps < maxSteps) {
        fixedAccumulator_ -= step;
        ++steps;
        clock_.fixedTime += step;
        clock_.inFixedStep = true;
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i];
            if (c->started_ && !c->destroyPending() && c->isActiveAndEnabled()) c->FixedUpdate();
        }
        ForEachSystem([&](WorldSystem& s) { s.OnFixedStep(); });
        clock_.inFixedStep = false;
    }
    if (steps == maxSteps) fixedAccumulator_ = 0;  // too far behind: drop the debt
}

void World::FireDelayedDestroys() {
    if (delayedDestroys_.empty()) return;
    const double now = Time::timeAsDouble();
    std::vector<Object*> due;
    std::erase_if(delayedDestroys_, [&](const DelayedDestroy& d) {
        if (d.time > now + kTimeEpsilon) return false;
        // A target that is already gone just drops out with its entry. The raw pointers gathered
        // here hold through the loop below because Destroy only marks.
        if (Object* o = d.target.get()) due.push_back(o);
        return true;
    });
    for (Object* o : due) Destroy(o);
}

// ---- routines -------------------------------------------------------------------------------

void World::StartRoutine(Component& owner, Routine routine) {
    if (!routine.valid()) return;
    auto entry = std::make_unique<RoutineEntry>(RoutineEntry{Ref<Component>(&owner), &owner, std::move(routine)});
    RoutineEntry* raw = entry.get();
    // Stored before Begin, so the routine is already in the list while its first part runs. Each
    // entry has its own allocation, so raw stays valid if another routine is added and the vector
    // grows.
    routines_.push_back(std::move(entry));
    raw->routine.Begin();
}

void World::StopRoutines(const Component& owner) {
    for (auto& entry : routines_) {
        // Only marked, because the call may come from a routine that is being ticked; TickRoutines
        // and RemoveDestroyed erase it. ownerKey is compared as an address and is not followed.
        if (entry->ownerKey == &owner) entry->stopped = true;
    }
}

size_t World::routineCount() const {
    return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(), [](auto& e) {
        return !e->stopped && !e->routine.done();
    }));
}

double World::SecondsUntilDue(std::vector<std::string>* cannotTell) const {
    double due = kNeverDue;
    // Takes a callable, so the description is built only when a list was asked for. With a routine
    // due in 3 s, one silent component and a maximum of 0.1, the answer is 0.1.
    auto cannot = [&](const auto& who) {
        due = std::min(due, maximumDeltaTime_);
        if (cannotTell) cannotTell->push_back(who());
    };
    auto take = [&](std::optional<double> seconds, const auto& who) {
        if (seconds) due = std::min(due, std::max(0.0, *seconds));
        else cannot(who);
    };
    for (const auto& entry : routines_) {
        if (entry->stopped) continue;
        take(entry->routine.SecondsUntilDue(), [&] { return "a routine of " + Describe(entry->owner.get()); });
    }
    for (const DelayedDestroy& d : delayedDestroys_) {
        // The stored time is game time, so what is left of it is turned into real seconds; an
        // overdue entry counts as 0.
        due = std::min(due, std::max(0.0, Time::RealSecondsFor(d.time - Time::timeAsDouble())));
    }
    // Starts run on the next frame, and what a Start sets going is not known yet.
    for (const Ref<Component>& ref : pendingStart_) {
        const Component* c = ref.get();
        if (!c || !c->awoken_ || c->destroyPending() || !c->isActiveAndEnabled()) continue;
        cannot([&] { return Describe(c) + " (not started)"; });
    }
    for (const auto& [type, list] : byType_) {
        // All components in a list share one exact type, so the first one answers for the rest and
        // whole types can be skipped.
        if (list.empty() || !list.front()->GetType().runsEachFrame) continue;
        for (const Component* c : list) {
            if (!c->started_ || c->destroyPending() || !c->isActiveAndEnabled()) continue;
            take(c->SecondsUntilDue(), [&] { return Describe(c); });
        }
    }
    for (const auto& entry : systems_) {
        const WorldSystem& system = *entry.second;
        if (!system.takesPartInFrames_) continue;
        take(system.SecondsUntilDue(), [&] { return "the system " + TypeName(entry.first); });
    }
    return due;
}

void World::TickRoutines() {
    // By index: a resumed routine may start others (they wait at least until the next frame).
    for (size_t i = 0; i < routines_.size(); ++i) {
        RoutineEntry* entry = routines_[i].get();
        if (entry->stopped || entry->routine.done()) continue;
        // The owner was removed, so its routine ends without being resumed.
        if (!entry->owner) {
            entry->stopped = true;
            continue;
        }
        if (entry->routine.Tick()) entry->stopped = true;
    }
    // Erased only after the loop, as removing entries inside it would shift the indices still to
    // be visited.
    std::erase_if(routines_, [](auto& e) { return e->stopped || e->routine.done(); });
}

// ---- removal --------------------------------------------------------------------------------

void World::RemoveDestroyed() {
    // OnDestroy may destroy more; repeat until nothing is marked.
    for (int pass = 0; destroyMarked_ && pass < 16; ++pass) {
        // Cleared before the callbacks, so a Destroy made in one of them sets it again and brings
        // another pass. If marks remain after 16 passes, the flag stays set for the next call.
        destroyMarked_ = false;
        std::vector<GameObject*> deadObjects;
        for (GameObject* root : std::vector<GameObject*>(roots_)) RemoveObject(*root, deadObjects);
        // Components removed on their own from objects that stay.
        std::vector<Component*> deadComponents;
        for (Component* c : components_) {
            if (c->destroyPending() && !c->owner_->destroyPending()) deadComponents.push_back(c);
        }
        std::vector<Component*> all;
        for (GameObject* o : deadObjects)
            for (auto& c : o->components_) all.push_back(c.get());
        all.insert(all.end(), deadComponents.begin(), deadComponents.end());
        if (!all.empty() || !deadObjects.empty()) ++shapeVersion_;

        // The callbacks come first, while every component is still allocated and linked. OnDestroy
        // goes only to those that had their Awake, and OnDisable only to those whose OnEnable ran.
        for (Component* c : all) {
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->OnDisable();
            }
            if (c->awoken_) c->OnDestroy();
        }
        // A separate loop, so systems hear of a removal after all the OnDestroy calls and can
        // still read the component.
        for (Component* c : all) {
            ForEachSystem([&](WorldSystem& s) { s.OnComponentRemoved(*c); });
        }
        for (Component* c : all) {
            for (auto& entry : routines_)
                if (entry->ownerKey == c) entry->stopped = true;
        }
        std::erase_if(routines_, [](auto& e) { return e->stopped; });
        // The lists of raw pointers are cleaned before the owners free anything, since both the
        // mark and typeid are read from the live component.
        std::erase_if(components_, [this](Component* c) {
            if (!c->destroyPending()) return false;
            std::erase(byType_[typeid(*c)], c);
            return true;
        });
        for (Component* c : deadComponents) {
            auto& list = c->owner_->components_;
            std::erase_if(list, [c](auto& p) { return p.get() == c; });
        }
        for (GameObject* o : deadObjects) {
            if (Transform* parent = o->transform().parent()) {
                // Only the top of a dead subtree needs unlinking; below it, the parent's child
                // list goes away with the parent.
                if (!parent->gameObject()->destroyPending()) {
                    auto& siblings = parent->children_;
                    std::erase(siblings, &o->transform());
                }
            }
        }
        // Must come before objects_ is erased, because the test reads each root through its
        // pointer.
        std::erase_if(roots_, [](GameObject* o) { return o->destroyPending(); });
        std::erase_if(objects_, [](auto& o) { return o->destroyPending(); });
    }
}

// Handles a parent before its children, so a mark set here reaches the levels below and out lists
// parents first.
void World::RemoveObject(GameObject& object, std::vector<GameObject*>& out) {
    // A child added to a dying object during the frame goes with it.
    if (object.parent() && object.parent()->destroyPending() && !object.destroyPending()) MarkDestroyed(object);
    if (object.destroyPending()) out.push_back(&object);
    for (Transform* child : object.transform().children()) RemoveObject(*child->gameObject(), out);
}

// ---- systems --------------------------------------------------------------------------------

void World::AddSystem(std::type_index type, std::unique_ptr<WorldSystem> system) {
    // Each phase calls systems in the order they were added, and a lookup returns the first entry
    // of its type.
    systems_.emplace_back(type, std::move(system));
}

void Destroy(Object* object, float delay) {
    if (World* world = World::CurrentOrNull()) return world->Destroy(object, delay);
    Log::Error("Destroy with no running world: nothing is destroyed");
}
void DontDestroyOnLoad(GameObject* object) {
    if (World* world = World::CurrentOrNull()) return world->DontDestroyOnLoad(object);
    Log::Error("DontDestroyOnLoad with no running world: nothing is kept");
}

}  // namespace engine
