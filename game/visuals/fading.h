// The cover on every scene's main camera: a full-screen picture whose opacity runs from covered
// to uncovered and back. Every scene opens covered and uncovers itself; the screen controller
// covers the old scene before the next one replaces it.
#pragma once

#include "engine/core/component.h"
#include "engine/data/assets.h"
#include "engine/render/texture.h"

namespace game {

class Fading final : public engine::Component {
    ENGINE_COMPONENT(Fading)
public:
    engine::AssetRef<engine::Texture> fadeTexture;  // none: a plain black cover
    float fadeSpeed = 1.9f;   // opacity change per second
    int32_t drawDepth = -1000;  // lower draws in front
    float alpha = 1;
    int32_t fadeDirection = -1;  // -1 uncovers, +1 covers
    bool setFadeNormal = false;  // the cover is drawn and advanced while set

    // Starts covering (+1) or uncovering (-1) from the current opacity; returns the seconds a
    // whole fade takes.
    float StartFade(int32_t direction);

    void Awake() override;
    void Start() override { setFadeNormal = true; }
    void OnGUI() override;
    // Every frame while the cover's opacity still moves; nothing once it stands at its end.
    std::optional<double> SecondsUntilDue() const override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;
    static void Operations(engine::OperationTable<Fading>& ops) { ops("StartFade", &Fading::StartFade); }

    // The Fading of the current main camera, or nullptr.
    static Fading* OfMainCamera();

private:
    void Advance(float seconds);
    void Draw() const;
    int sceneLoadedListener_ = 0;
};

}  // namespace game
