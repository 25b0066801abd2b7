// Plays a list of clips one after another on one audio source, as the main clip: a spoken
// sentence made of recorded words. Each clip starts once the one before has played its length of
// game time and `gap` more, so the timing is the same with every backend, and each start (and a
// Stop) writes the source's own `sound` trace event.
//
// The queue yields to anyone else who uses its source: when another clip is played there, or
// the source is stopped, the rest of the sequence is dropped. So a new line on the same source
// always cuts the older one, whichever of the two started it.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"

#include <string>
#include <vector>

namespace engine {

class AudioQueue final : public Component {
    ENGINE_COMPONENT(AudioQueue)
public:
    Ref<AudioSource> source;  // where the clips play; when empty, the first source of this object
    float gap = 0.05f;        // seconds of silence between two clips

    // Drops what the queue was playing and plays `clips` (asset paths), the first at once.
    void Play(const std::vector<std::string>& clips);
    // Stops the clip of the sequence that is sounding and drops the rest.
    void Stop();
    // True from Play until the last clip has ended, unless it was stopped or cut.
    bool isPlaying() const;
    // The sequence of the last Play (kept after it ends, for inspection).
    const std::vector<std::string>& sequence() const { return sequence_; }

    void Update() override;
    // The start of the next clip (after the last one, its end).
    std::optional<double> SecondsUntilDue() const override;
    void OnDisable() override;
    void Fields(FieldVisitor& f) override;
    static void Operations(OperationTable<AudioQueue>& ops);

private:
    AudioSource* Source() const;
    bool StillOurs() const;
    void StartDue();

    std::vector<std::string> sequence_;
    size_t next_ = 0;
    double nextAt_ = 0;
    uint64_t changes_ = 0;  // the source's count of changes right after our last start
    bool active_ = false;
};

}  // namespace engine
