// Every game object and component is an Object with a slot in one global table. A Ref<T> keeps
// the slot index and its generation; once the object is removed the generation moves on and the
// Ref reads empty, so nothing kept across frames can dangle.
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t slot() const { return slot_; }
    uint32_t generation() const { return generation_; }
    // True from Destroy() until removal at the end of the frame.
    bool destroyPending() const { return destroyPending_; }

private:
    friend class World;
    uint32_t slot_;
    uint32_t generation_;
    bool destroyPending_ = false;
};

namespace detail {
struct ObjectSlot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
std::vector<ObjectSlot>& ObjectSlots();

inline Object* Resolve(uint32_t slot, uint32_t generation) {
    auto& slots = ObjectSlots();
    if (slot >= slots.size()) return nullptr;
    const ObjectSlot& s = slots[slot];
    return s.generation == generation ? s.object : nullptr;
}
}  // namespace detail

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: an empty handle reads like a null pointer
    Ref(T* object) {        // NOLINT: handles are made from live pointers everywhere
        if (object) {
            slot_ = object->slot();
            generation_ = object->generation();
        }
    }
    template <class U>
        requires std::is_base_of_v<T, U>
    Ref(const Ref<U>& other) : Ref(other.get()) {}  // NOLINT

    T* get() const {
        if (!generation_) return nullptr;
        return static_cast<T*>(detail::Resolve(slot_, generation_));
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    // Same object (both empty counts as equal, as does a removed object and an empty handle).
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
    void reset() { slot_ = generation_ = 0; }

private:
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace engine
