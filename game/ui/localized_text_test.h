// Writes the current language's text for the key named like its object into the label on the
// same object, when start() is called (nothing calls it by itself). An unknown key leaves the label.
#pragma once

#include "engine/core/component.h"

namespace game {

class LocalizedText_test final : public engine::Component {
    ENGINE_COMPONENT(LocalizedText_test)
public:
    void start();
    static void Operations(engine::OperationTable<LocalizedText_test>& ops) { ops("start", &LocalizedText_test::start); }
};

}  // namespace game
