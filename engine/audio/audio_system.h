// The world's audio: the backend in use and the live audio sources. After each frame's Update
// (and the routines) it brings every source up to the game time: due delayed plays start, clips
// whose length has passed end, volume changes reach the backend. After a frame that changed the
// scene, the backend hears of it.
#pragma once

#include "engine/audio/audio_backend.h"
#include "engine/core/object.h"
#include "engine/core/world_system.h"

#include <memory>
#include <vector>

namespace engine {

class AudioSource;

class AudioSystem final : public WorldSystem {
public:
    AudioSystem();  // silent until a device backend is installed
    ~AudioSystem() override;

    AudioBackend& backend() { return *backend_; }
    // Sources keep playing by the game clock; what they play on the old backend is not moved over.
    void SetBackend(std::unique_ptr<AudioBackend> backend);

    VoiceId NewVoice() { return ++lastVoice_; }
    void Add(AudioSource& source);

    void OnAfterUpdate() override;
    void OnFrameEnd() override;
    // The first source or backend step due.
    std::optional<double> SecondsUntilDue() const override;

private:
    std::unique_ptr<AudioBackend> backend_;
    std::vector<Ref<AudioSource>> sources_;
    VoiceId lastVoice_ = 0;
    int scene_ = 0;  // the world's active scene the backend last heard of
};

}  // namespace engine
