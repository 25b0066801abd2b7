// A diagnostic component for test scenes and scripted runs. It hears the message "Ping" (keeping
// a count and the last payload) and offers small operations to call by name, so a script or a
// control client can see that messages, calls and field changes get through.
#pragma once

#include "engine/core/component.h"

#include <string>

namespace engine {

class Probe final : public Component {
    ENGINE_COMPONENT(Probe)
public:
    std::string label;
    int32_t count = 0;      // "Ping" messages heard plus whatever Add added
    float value = 0;
    bool flag = false;
    std::string lastData;   // the payload of the last "Ping", in its trace form
    Ref<GameObject> target;

    void Awake() override;
    void Fields(FieldVisitor& f) override;

    void Ping(const Notification& note);
    void Add(int32_t amount) { count += amount; }
    void SetValue(float v) { value = v; }
    void SetFlag(bool on) { flag = on; }
    void SetLabel(std::string text) { label = std::move(text); }
    void Clear();
    static void Operations(OperationTable<Probe>& ops);
};

// Registers the automation module's component types with the component registry.
void RegisterAutomationTypes();

}  // namespace engine
