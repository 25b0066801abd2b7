/*
 * Queues raw pointer, key and sensor events and turns them into one fixed picture per frame. The
 * Feed calls and SetAcceleration append to the pending list of the current State; BeginFrame first
 * ages the last picture, then applies the queue in order, holding back an event that cannot follow
 * what its source already did this frame. The queries read that State, which belongs to the
 * running world or, without one, to a shared idle instance.
 */
#include "engine/input/input.h"

#include "engine/core/time.h"
#include "engine/core/world.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>
#include <unordered_map>

namespace engine {
namespace {

// One queued report; kind decides which fields count: id, phase and position for a pointer, key
// and down for a key, g for the sensor.
struct Event {
    enum class Kind { Pointer, Key, Acceleration };
    Kind kind = Kind::Pointer;
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;
    std::string key;
    bool down = false;
    Vec3 g;
};

// Marks mouseDriver as unset, so no pointer may be fed with this id.
constexpr int kNoPointer = -1000;
constexpr Vec3 kFlat{0, 0, -1};

struct LastTap {
    double time = -1e9;
    Vec2 position;
    int count = 0;
};

struct State {
    std::vector<Event> pending;
    std::vector<Touch> touches;
    int mouseDriver = kNoPointer;  // the pointer that moves mouse button 0
    bool mouseHeld = false, mouseDown = false, mouseUp = false;
    Vec2 mousePosition;
    std::set<std::string> keysHeld, keysDown, keysUp;
    Vec3 acceleration = kFlat;
    LastTap lastTap;
};

// The running world's picture; with no world (tests, between runs) an idle one.
State& S() {
    static State idle;
    World* world = World::CurrentOrNull();
    return world ? world->Local<State>() : idle;
}

// The result points into the touches vector, so it lasts only until a touch is added or removed.
Touch* FindMutable(int id) {
    for (Touch& t : S().touches) {
        if (t.fingerId == id) return &t;
    }
    return nullptr;
}

bool IsOver(const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }

void AdvancePreviousFrame() {
    State& s = S();
    // Ended touches stay readable for the frame they ended in and are dropped here, at the start
    // of the next.
    auto over = std::remove_if(s.touches.begin(), s.touches.end(), IsOver);
    s.touches.erase(over, s.touches.end());
    for (Touch& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    s.mouseDown = s.mouseUp = false;
    s.keysDown.clear();
    s.keysUp.clear();
}

int TapCountFor(Vec2 position) {
    const LastTap& last = S().lastTap;
    // The count is decided at the press, measured from the last release: after a tap of count 1, a
    // press 0.2 s later and 10 pixels away gets 2.
    const bool repeated = Time::unscaledTimeAsDouble() - last.time <= Input::kMultiTapSeconds + kTimeEpsilon &&
                          Vec2::Distance(position, last.position) <= Input::kMultiTapPixels;
    return repeated ? last.count + 1 : 1;
}

void MoveTouch(Touch& t, Vec2 position) {
    if (position == t.position) return;  // a report of no movement leaves the finger resting
    // Several moves in a frame add up: x going 10, 13, 18 leaves a delta of 8.
    t.deltaPosition += position - t.position;
    t.position = position;
    // Began outlasts a move in the same frame, so the press itself is still seen.
    if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
    if (S().mouseDriver == t.fingerId) S().mousePosition = position;
}

void PointerDown(int id, Vec2 position) {
    State& s = S();
    Touch t;
    t.fingerId = id;
    t.position = position;
    t.phase = TouchPhase::Began;
    t.tapCount = TapCountFor(position);
    s.touches.push_back(t);
    // Only a press that finds no driver takes over the mouse. A second finger stays a plain touch
    // and does not inherit the role when the first lifts.
    if (s.mouseDriver == kNoPointer) {
        s.mouseDriver = id;
        s.mouseHeld = s.mouseDown = true;
        s.mousePosition = position;
    }
}

void PointerUp(Touch& t, TouchPhase phase, Vec2 position) {
    State& s = S();
    // The move comes first: it may set the phase to Moved, which the next line overrides, and it
    // carries mousePosition along only while this pointer is still the driver.
    MoveTouch(t, position);
    t.phase = phase;
    if (s.mouseDriver == t.fingerId) {
        s.mouseDriver = kNoPointer;
        s.mouseHeld = false;
        s.mouseUp = true;
    }
    // A cancelled touch leaves lastTap as it was, so it neither starts nor extends a series of
    // taps.
    if (phase == TouchPhase::Ended) s.lastTap = {Time::unscaledTimeAsDouble(), position, t.tapCount};
}

// False when the event has to wait for the next frame.
bool ApplyPointer(const Event& e) {
    Touch* t = FindMutable(e.id);
    switch (e.phase) {
        case TouchPhase::Began:
            if (t && IsOver(*t)) return false;  // released this frame: the new press comes next frame
            if (t) MoveTouch(*t, e.position);   // a press we already know of (a lost release)
            else PointerDown(e.id, e.position);
            return true;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            if (t && !IsOver(*t)) MoveTouch(*t, e.position);
            else if (e.id == Input::kMousePointer && S().mouseDriver == kNoPointer) S().mousePosition = e.position;
            return true;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            if (!t || IsOver(*t)) return true;  // a release of nothing we know of
            if (t->phase == TouchPhase::Began) return false;  // down for one whole frame first
            PointerUp(*t, e.phase, e.position);
            return true;
    }
    return true;
}

bool ApplyKey(const Event& e) {
    State& s = S();
    if (e.down) {
        if (s.keysUp.count(e.key)) return false;  // released this frame: pressed again next frame
        // A repeated down for a held key inserts nothing, so only the first one sets keysDown.
        if (s.keysHeld.insert(e.key).second) s.keysDown.insert(e.key);
        return true;
    }
    if (!s.keysHeld.count(e.key)) return true;
    if (s.keysDown.count(e.key)) return false;
    s.keysHeld.erase(e.key);
    s.keysUp.insert(e.key);
    return true;
}

bool Apply(const Event& e) {
    switch (e.kind) {
        case Event::Kind::Pointer: return ApplyPointer(e);
        case Event::Kind::Key: return ApplyKey(e);
        case Event::Kind::Acceleration: S().acceleration = e.g; return true;
    }
    return true;
}

bool Held(const std::set<std::string>& keys, const std::string& name) {
    return keys.count(Input::NormalizeKeyName(name)) != 0;
}

}  // namespace

void Input::FeedPointer(int id, TouchPhase phase, Vec2 screenPx) {
    Event e;
    e.kind = Event::Kind::Pointer;
    e.id = id;
    e.phase = phase;
    e.position = screenPx;
    S().pending.push_back(e);
}

void Input::FeedKey(const std::string& name, bool down) {
    Event e;
    e.kind = Event::Kind::Key;
    e.key = NormalizeKeyName(name);
    e.down = down;
    // A name of only spaces or underscores normalizes to nothing and is dropped.
    if (!e.key.empty()) S().pending.push_back(e);
}

void Input::SetAcceleration(Vec3 g) {
    Event e;
    e.kind = Event::Kind::Acceleration;
    e.g = g;
    S().pending.push_back(e);
}

void Input::BeginFrame() {
    // Must come before the events: a press turns Stationary and the key edges are cleared here,
    // and only then can a release that waited be applied.
    AdvancePreviousFrame();
    std::vector<Event> events;
    events.swap(S().pending);
    // Once one event of a pointer or key waits, the later ones of the same source wait behind it.
    std::set<int> waitingPointers;
    std::set<std::string> waitingKeys;
    std::vector<Event> waiting;
    for (const Event& e : events) {
        const bool blocked = (e.kind == Event::Kind::Pointer && waitingPointers.count(e.id)) ||
                             (e.kind == Event::Kind::Key && waitingKeys.count(e.key));
        // Press, release, press of one finger queued together take three frames: the release is
        // refused while the phase is Began and the second press stays behind it; next frame the
        // release applies and the press is refused; the third frame applies the press.
        if (!blocked && Apply(e)) continue;
        waiting.push_back(e);
        if (e.kind == Event::Kind::Pointer) waitingPointers.insert(e.id);
        if (e.kind == Event::Kind::Key) waitingKeys.insert(e.key);
    }
    // Events fed while applying (none today) stay behind the waiting ones.
    waiting.insert(waiting.end(), S().pending.begin(), S().pending.end());
    S().pending.swap(waiting);
}

void Input::Reset() { S() = State(); }

int Input::touchCount() { return static_cast<int>(S().touches.size()); }

Touch Input::GetTouch(int index) {
    if (index < 0 || index >= touchCount()) {
        Touch none;
        none.phase = TouchPhase::Canceled;  // reads as no finger at all, never as a resting one
        return none;
    }
    return S().touches[static_cast<size_t>(index)];
}

const std::vector<Touch>& Input::touches() { return S().touches; }

const Touch* Input::FindTouch(int fingerId) { return FindMutable(fingerId); }

bool Input::GetMouseButton(int button) { return button == 0 && S().mouseHeld; }
bool Input::GetMouseButtonDown(int button) { return button == 0 && S().mouseDown; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && S().mouseUp; }
Vec3 Input::mousePosition() { return Vec3(S().mousePosition); }

bool Input::GetKey(const std::string& name) { return Held(S().keysHeld, name); }
bool Input::GetKeyDown(const std::string& name) { return Held(S().keysDown, name); }
bool Input::GetKeyUp(const std::string& name) { return Held(S().keysUp, name); }
bool Input::HasQueuedEvents() { return !S().pending.empty(); }

bool Input::AnythingHeld() {
    const State& s = S();
    // A touch that ended this frame is still in the list, so it counts until the next BeginFrame.
    return !s.touches.empty() || s.mouseHeld || s.mouseUp || !s.keysHeld.empty();
}

bool Input::anyKeyDown() { return !S().keysDown.empty() || S().mouseDown; }

Vec3 Input::acceleration() {
    const State& s = S();
    float x = 0, y = 0;
    bool tilted = false;
    auto tilt = [&](const char* key, float dx, float dy) {
        if (!s.keysHeld.count(key)) return;
        x += dx;
        y += dy;
        tilted = true;
    };
    tilt("left", -kKeyTilt, 0);
    tilt("right", kKeyTilt, 0);
    tilt("up", 0, kKeyTilt);
    tilt("down", 0, -kKeyTilt);
    // Left and right together cancel to 0 but still count as tilted, so the result is (0, 0, -1),
    // not the sensor's reading.
    if (!tilted) return s.acceleration;
    // Still one g in all: what the keys take from the flat reading comes off z.
    return {x, y, -std::sqrt(std::max(0.0f, 1.0f - x * x - y * y))};
}

std::string Input::NormalizeKeyName(const std::string& name) {
    std::string key;
    for (char c : name) {
        // The cast is needed because tolower is undefined for negative char values. "Left_Arrow"
        // becomes "leftarrow" here and "left" through the aliases.
        if (c != ' ' && c != '_') key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    static const std::unordered_map<std::string, std::string> aliases = {
        {"leftarrow", "left"},    {"rightarrow", "right"},    {"uparrow", "up"},
        {"downarrow", "down"},    {"esc", "escape"},          {"enter", "return"},
        {"keypadplus", "keypad+"}, {"keypadminus", "keypad-"}, {"kpplus", "keypad+"},
        {"kpminus", "keypad-"},   {"spacebar", "space"},
    };
    auto it = aliases.find(key);
    return it == aliases.end() ? key : it->second;
}

}  // namespace engine
