// Makes an object and everything below it one unit of the drawing order: its renderers sort among
// the world's other renderers by the group's sorting layer, order and creation, and among
// themselves by their own. So a balloon's number, drawn in front of its balloon, stays behind a
// balloon made later that passes in front of it, instead of showing through it.
//
// A group inside a group counts only as part of the outer one (the nearest group above a
// renderer that has no group above it decides).
#pragma once

#include "engine/core/component.h"

#include <cstdint>
#include <string>

namespace engine {

class Renderer;

class SortingGroup final : public Component {
    ENGINE_COMPONENT(SortingGroup)
public:
    std::string sortingLayerName = "Default";
    int32_t sortingOrder = 0;

    SortingGroup();
    uint64_t creationIndex() const { return creationIndex_; }
    // The outermost active group on the renderer's object or above it, or null.
    static const SortingGroup* Of(const Renderer& renderer);

    void Fields(FieldVisitor& f) override;

private:
    uint64_t creationIndex_;
};

}  // namespace engine
