// A sound holder for a number object: it plays its normal clip when asked on the bus (at once,
// or after a delay carried as a float) and its scary clip when its source is free.
#pragma once

#include <optional>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/data/assets.h"
#include "engine/messages/notification.h"

namespace game {

class NumberObject final : public engine::Component {
    ENGINE_COMPONENT(NumberObject)
public:
    static constexpr float kNormalVolume = 0.5f;

    std::string Name;
    std::string TagName;
    int32_t NumberOfWayPoints = 0;
    bool Unlocked = false;
    engine::AssetRef<engine::AudioClip> AudioClipNormalSound;
    engine::AssetRef<engine::AudioClip> AudioClipScarrySound;
    engine::Ref<engine::AudioSource> audioSource;

    NumberObject() = default;
    NumberObject(std::string name, int32_t numberWaypoints, std::string tagname);

    void PlayLetterSound(const engine::Notification& info);
    // The delay is the float carried; any other payload plays nothing.
    void PlayLetterSoundNormal(const engine::Notification& info);
    void PlayLetterSoundNormalF(float delay);
    // Only while the source is quiet, at the volume it has.
    void PlayLetterSoundScarry();
    void ReLoad();

    void Start() override;
    void Fields(engine::FieldVisitor& f) override;
    static void Operations(engine::OperationTable<NumberObject>& ops);

private:
    engine::AudioSource* FindSource() const;
    // Without a delay the clip starts at once.
    bool PlayNormal(std::optional<float> delay);
};

}  // namespace game
