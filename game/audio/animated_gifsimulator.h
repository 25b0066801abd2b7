// Plays a list of pictures as a looping animation, on the interface images of a button (and its
// children) or on the sprite of a scene object. The frame follows the running time, so every
// player of the same rate and length shows the same frame at the same moment. A button player
// holds its picture while "MusicPaused" says the music is paused.
#pragma once

#include "engine/core/component.h"
#include "engine/data/assets.h"
#include "engine/messages/notification.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

#include <map>
#include <memory>
#include <vector>

namespace game {

class AnimatedGifsimulator final : public engine::Component {
    ENGINE_COMPONENT(AnimatedGifsimulator)
public:
    std::vector<engine::AssetRef<engine::Texture>> frames;
    int32_t framesPerSecond = 2;
    bool isButton = false;
    bool muted = false;

    // The frame the running time gives, or -1 with no frames.
    static int FrameIndex(double runningSeconds, int framesPerSecond, int frameCount);

    void MusicPaused(const engine::Notification& info);

    void Start() override;
    void Update() override;
    // The next change of picture.
    std::optional<double> SecondsUntilDue() const override;
    void Fields(engine::FieldVisitor& f) override;
    static void Operations(engine::OperationTable<AnimatedGifsimulator>& ops);

private:
    std::shared_ptr<engine::Sprite> SpriteOf(int index);
    std::map<int, std::shared_ptr<engine::Sprite>> sprites_;
};

}  // namespace game
