// The input step of every frame (the first thing a frame does): automation's made-up pointer
// moves, Input takes the frame's events, and presses are routed:
//  1. to the topmost interface graphic that catches touches (a raycast target inside canvas
//     groups that all block raycasts; a group that is not interactable still blocks, one that
//     does not block lets the press through to what lies below it); the control at or above that
//     graphic hears the press, its drags, its release and, if released over it, a click;
//  2. otherwise to the topmost world collider under the point, seen through the main camera
//     ("topmost" as drawn: the sprite renderer's sorting layer, then its order, then the later
//     made; objects without a renderer count as the default layer, order 0, under any renderer).
// The pressed object's components hear OnPress(); when the pointer lifts they hear OnRelease(),
// if the object still exists then.
#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/world_system.h"
#include "engine/input/synthetic_pointer.h"

#include <vector>

namespace engine {

class Component;
class GameObject;
struct Touch;

class InputSystem final : public WorldSystem {
public:
    struct PressTarget {
        GameObject* object = nullptr;
        Component* control = nullptr;  // an interface control that hears the press, if any
        bool onInterface = false;      // caught by the interface (with or without a control)
        explicit operator bool() const { return object != nullptr; }
    };

    void OnFrameStart() override;
    // Now, when events wait to be taken in; every frame while a pointer, a key or a made-up
    // gesture is down; else never.
    std::optional<double> SecondsUntilDue() const override;
    void RoutePresses();
    // What a press at this screen point would reach now.
    PressTarget Pick(Vec2 screen);
    // The object a pointer is pressing, or nullptr.
    GameObject* PressedObject(int pointerId) const;

    SyntheticPointer& syntheticPointer() { return synthetic_; }

private:
    struct Press {
        int pointerId = 0;
        Ref<GameObject> target;
        Ref<Component> control;
        bool onInterface = false;
        Vec2 pressPosition;
    };

    void Begin(const Touch& touch);
    void Drag(Press& press, const Touch& touch);
    void End(Press& press, const Touch* touch);
    void ReleaseVanished();

    std::vector<Press> presses_;
    SyntheticPointer synthetic_;
};

// The topmost world collider's object under a screen point (through the main camera), or nullptr.
GameObject* PickWorldObject(Vec2 screen);

// The input system of the running world, made if it does not exist yet.
InputSystem& InstallInput();

}  // namespace engine
