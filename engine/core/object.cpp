/*
 * Hands out the table slots that Ref<T> resolves through. The constructor reuses the most recently
 * freed slot or adds a new one; the destructor raises the generation before freeing the slot, so
 * old handles don't match its next object.
 */
#include "engine/core/object.h"

namespace engine {
namespace detail {

std::vector<ObjectSlot>& ObjectSlots() {
    // Built on first use, so objects made during static initialisation find it ready.
    static std::vector<ObjectSlot> slots;
    return slots;
}

namespace {
std::vector<uint32_t>& FreeSlots() {
    static std::vector<uint32_t> free;
    return free;
}
}  // namespace

}  // namespace detail

Object::Object() {
    auto& slots = detail::ObjectSlots();
    auto& free = detail::FreeSlots();
    if (free.empty()) {
        slot_ = static_cast<uint32_t>(slots.size());
        slots.push_back({});
    } else {
        slot_ = free.back();
        free.pop_back();
    }
    slots[slot_].object = this;
    generation_ = slots[slot_].generation;
}

Object::~Object() {
    auto& slot = detail::ObjectSlots()[slot_];
    slot.object = nullptr;
    ++slot.generation;
    if (slot.generation == 0) slot.generation = 1;  // 0 marks an empty handle
    detail::FreeSlots().push_back(slot_);
}

}  // namespace engine
