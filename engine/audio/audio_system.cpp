/*
 * Advances the live sources before the backend, so the backend's own step already sees the voices
 * they have just started or stopped.
 */
#include "engine/audio/audio_system.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/core/world.h"

#include <algorithm>

namespace engine {

AudioSystem::AudioSystem() : backend_(std::make_unique<SilentAudioBackend>()) {}

AudioSystem::~AudioSystem() = default;

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    // Null leaves the current backend in place, so backend() has one to dereference.
    if (backend) backend_ = std::move(backend);
}

void AudioSystem::Add(AudioSource& source) {
    // A source listed twice would be advanced twice a frame.
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.emplace_back(&source);
}

void AudioSystem::OnAfterUpdate() {
    std::erase_if(sources_, [](const Ref<AudioSource>& s) { return !s; });
    // By index: a source may be added while another updates.
    for (size_t i = 0; i < sources_.size(); ++i) {
        if (AudioSource* s = sources_[i].get()) s->Advance();
    }
    backend_->Update();
}

std::optional<double> AudioSystem::SecondsUntilDue() const {
    std::optional<double> first = backend_->SecondsUntilDue();
    for (const Ref<AudioSource>& ref : sources_) {
        const AudioSource* s = ref.get();
        if (!s || !first) continue;
        const std::optional<double> due = s->SecondsUntilDue();
        // Empty means frames are needed without a wait, so it outweighs any time: 2.0 and 0.5 give
        // 0.5, but 2.0 and empty give empty.
        first = due ? std::min(*first, *due) : due;
    }
    return first;
}

void AudioSystem::OnFrameEnd() {
    const int scene = World::Current().activeSceneHandle();
    if (scene == scene_) return;
    scene_ = scene;
    backend_->SceneChanged();
}

}  // namespace engine
