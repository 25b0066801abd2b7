// The value records a ParticleSystem is set up with (each binds its own fields for scene data).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/field_visitor.h"
#include "engine/core/math.h"

namespace engine {

// A value drawn anew for each particle, uniformly from min to max (both included); equal bounds
// give a constant and draw nothing from the random source.
struct FloatRange {
    float min = 0;
    float max = 0;

    FloatRange() = default;
    FloatRange(float value) : min(value), max(value) {}  // NOLINT: a constant reads as a number
    FloatRange(float lo, float hi) : min(lo), max(hi) {}
    void Set(float value) { min = max = value; }
    bool isConstant() const { return min == max; }
    float Draw() const;
    void Fields(FieldVisitor& f) {
        f("min", min);
        f("max", max);
    }
};

// A colour drawn per particle between two colours (a random mix; equal colours give a constant).
struct ColorRange {
    Color min = Color::White();
    Color max = Color::White();

    ColorRange() = default;
    ColorRange(Color value) : min(value), max(value) {}  // NOLINT: a constant reads as a colour
    ColorRange(Color a, Color b) : min(a), max(b) {}
    void Set(Color value) { min = max = value; }
    bool isConstant() const { return min == max; }
    Color Draw() const;
    void Fields(FieldVisitor& f) {
        f("min", min);
        f("max", max);
    }
};

struct ParticleBurst {
    float time = 0;  // seconds into each cycle of the system's duration
    int32_t count = 10;
    void Fields(FieldVisitor& f) {
        f("time", time);
        f("count", count);
    }
};

struct ParticleEmission {
    bool enabled = true;
    float rateOverTime = 10;  // particles per second while the system plays
    std::vector<ParticleBurst> bursts;
    void Fields(FieldVisitor& f) {
        f("enabled", enabled);
        f("rateOverTime", rateOverTime);
        f("bursts", bursts);
    }
};

enum class ParticleShapeType {
    Circle = 0,  // from a random point inside the circle, flying outward from its centre
    Cone = 1,    // from the base line (2 x radius wide, across the local up axis), fanning out
                 // up to `angle` degrees either side of up: the farther out, the wider
};

struct ParticleShape {
    bool enabled = true;  // off: every particle starts at the centre flying along local up
    ParticleShapeType shapeType = ParticleShapeType::Circle;
    float radius = 0;
    float angle = 25;  // cone only
    void Fields(FieldVisitor& f) {
        f("enabled", enabled);
        f("shapeType", shapeType);
        f("radius", radius);
        f("angle", angle);
    }
};

// The drawn colour is the particle's colour times a mix from `start` at birth to `end` at death;
// the default fades the alpha from 1 to 0.
struct ParticleColorOverLifetime {
    bool enabled = false;
    Color start = Color::White();
    Color end{1, 1, 1, 0};
    void Fields(FieldVisitor& f) {
        f("enabled", enabled);
        f("start", start);
        f("end", end);
    }
};

enum class ParticleSimulationSpace {
    Local = 0,  // particles move with the object
    World = 1,  // particles stay where they were born when the object moves
};

}  // namespace engine
