// Records that place a texture on the screen: TextureGUI (a texture, its offset and anchor) and
// TimerGUI, a three-piece bar (left end, centre, right end) that also keeps how full it is.
#pragma once

#include "engine/core/field_visitor.h"
#include "engine/core/math.h"
#include "engine/data/assets.h"
#include "engine/render/texture.h"
#include "game/core/global_enums.h"

namespace game {

struct TextureGUI {
    engine::AssetRef<engine::Texture> texture;
    engine::Vec2 offset;
    engine::Vec2 originalOffset;
    GlobalEnums::Point anchorPoint = GlobalEnums::Point::TopLeft;

    void Fields(engine::FieldVisitor& f) {
        f("texture", texture);
        f("offset", offset);
        f("originalOffset", originalOffset);
        f("anchorPoint", anchorPoint);
    }
};

struct TimerGUI : TextureGUI {
    engine::AssetRef<engine::Texture> textureLEnd;
    engine::Vec2 offsetLEnd;
    engine::AssetRef<engine::Texture> textureCenter;
    engine::Vec2 offsetCenter;
    engine::AssetRef<engine::Texture> textureREnd;
    engine::Vec2 offsetREnd;
    float timerPerct = 1;
    float desiredWidth = 403;

    void SetTime(float newTime) { timerPerct = newTime; }

    void Fields(engine::FieldVisitor& f) {
        TextureGUI::Fields(f);
        f("textureLEnd", textureLEnd);
        f("offsetLEnd", offsetLEnd);
        f("textureCenter", textureCenter);
        f("offsetCenter", offsetCenter);
        f("textureREnd", textureREnd);
        f("offsetREnd", offsetREnd);
        f("timerPerct", timerPerct);
        f("desiredWidth", desiredWidth);
    }
};

}  // namespace game
