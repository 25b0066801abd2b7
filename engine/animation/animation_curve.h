// Keyframed values over time. A float curve interpolates linearly between its keys and holds
// its first and last values outside them; a text curve (sprite frames) steps from key to key.
#pragma once

#include <string>
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);

    // Keeps the keys in time order; a key at the time of an existing one replaces it.
    void AddKey(float time, float value);
    const std::vector<Keyframe>& keys() const { return keys_; }
    bool empty() const { return keys_.empty(); }
    float duration() const { return keys_.empty() ? 0.0f : keys_.back().time; }

    // 0 for a curve without keys.
    float Evaluate(float time) const;

private:
    std::vector<Keyframe> keys_;
};

struct TextKeyframe {
    float time = 0;
    std::string value;
};

class TextCurve {
public:
    void AddKey(float time, std::string value);
    const std::vector<TextKeyframe>& keys() const { return keys_; }
    bool empty() const { return keys_.empty(); }
    float duration() const { return keys_.empty() ? 0.0f : keys_.back().time; }

    // The value of the last key at or before `time` (the first key's before it); nullptr if empty.
    const std::string* Evaluate(float time) const;

private:
    std::vector<TextKeyframe> keys_;
};

}  // namespace engine
