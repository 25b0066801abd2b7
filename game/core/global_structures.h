// Small value records shared by several components (copied by value).
#pragma once

#include "engine/core/field_visitor.h"

#include <cstdint>

namespace game::GlobalStructures {

// The bounds of the sum a level's tasks are built on: the upper bound moves from MaxMinValue to
// MaxMaxValue and the lower bound from MinMinValue to MinMaxValue as the level progresses.
struct MaxMinTaskValues {
    int32_t MaxMaxValue = 0;
    int32_t MaxMinValue = 0;
    int32_t MinMaxValue = 0;
    int32_t MinMinValue = 0;

    MaxMinTaskValues() = default;
    MaxMinTaskValues(int32_t maxmaxval, int32_t maxminval, int32_t minmaxval, int32_t minminval)
        : MaxMaxValue(maxmaxval), MaxMinValue(maxminval), MinMaxValue(minmaxval), MinMinValue(minminval) {}

    bool operator==(const MaxMinTaskValues&) const = default;

    void Fields(engine::FieldVisitor& f) {
        f("MaxMaxValue", MaxMaxValue);
        f("MaxMinValue", MaxMinValue);
        f("MinMaxValue", MinMaxValue);
        f("MinMinValue", MinMinValue);
    }
};

struct Point {
    int32_t x = 0;
    int32_t y = 0;
    Point() = default;
    Point(int32_t px, int32_t py) : x(px), y(py) {}
    bool operator==(const Point&) const = default;
    void Fields(engine::FieldVisitor& f) {
        f("x", x);
        f("y", y);
    }
};

struct PointF {
    float x = 0;
    float y = 0;
    PointF() = default;
    PointF(float px, float py) : x(px), y(py) {}
    bool operator==(const PointF&) const = default;
    void Fields(engine::FieldVisitor& f) {
        f("x", x);
        f("y", y);
    }
};

}  // namespace game::GlobalStructures
