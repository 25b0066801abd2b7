// The single-clip player: clips added under names (from data or built in code), one of them
// playing at a time. Play(name) starts the clip from its beginning and applies its first pose at
// once; the animation system then advances it once per frame (after Update and the routines),
// applies the pose and calls the clip's events met on the way. A clip that does not loop stops
// on its last pose once its length has passed; a looping one plays until stopped.
#pragma once

#include "engine/animation/animation_clip.h"
#include "engine/core/component.h"
#include "engine/data/assets.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Animation final : public Component {
    ENGINE_COMPONENT(Animation)
public:
    AssetRef<AnimationClip> clip;  // the default clip, added under its own name
    std::vector<AssetRef<AnimationClip>> clips;
    bool playAutomatically = true;  // plays the default clip on the first frame

    // A clip already under `name` is replaced (and stops if it was playing).
    void AddClip(std::shared_ptr<AnimationClip> added, const std::string& name);
    void RemoveClip(const std::string& name);
    AnimationClip* GetClip(const std::string& name) const;
    int clipCount() const { return static_cast<int>(entries_.size()); }

    bool Play();  // the default clip
    bool Play(const std::string& name);
    void Stop();
    bool isPlaying() const { return playing_ >= 0; }
    bool IsPlaying(const std::string& name) const;
    const std::string& playingName() const;

    // Applies the pose of the playing clip at its current time.
    void Sample();
    float time() const { return static_cast<float>(time_); }
    void SetTime(float seconds);
    void SetSpeed(const std::string& name, float speed);
    float GetSpeed(const std::string& name) const;

    // One step of `dt` seconds; the animation system calls it.
    void Advance(float dt);
    // Every frame while a clip plays; never otherwise.
    std::optional<double> SecondsUntilDue() const override {
        return playing_ >= 0 ? std::nullopt : std::optional<double>(kNeverDue);
    }

    void Awake() override;
    void Start() override;
    void Fields(FieldVisitor& f) override;
    static void Operations(OperationTable<Animation>& ops);

private:
    struct Entry {
        std::string name;
        std::shared_ptr<AnimationClip> clip;
        float speed = 1;
    };
    int Find(const std::string& name) const;
    void AddDataClips();
    bool PlayDefault() { return Play(); }
    void PlayNamed(const std::string& name) { Play(name); }

    std::vector<Entry> entries_;
    int playing_ = -1;
    double time_ = 0;
    bool fresh_ = false;  // just started: its events at time 0 are due
    uint32_t plays_ = 0;
};

}  // namespace engine
