/*
 * Wires one component into three routes that share its fields: Awake subscribes to a bus message,
 * Fields exposes the state by name, and Operations maps names to methods.
 */
#include "engine/automation/probe.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

void Probe::Awake() { Bus().Register(this, "Ping"); }

void Probe::Fields(FieldVisitor& f) {
    f("label", label);
    f("count", count);
    f("value", value);
    f("flag", flag);
    f("lastData", lastData);
    f("target", target);
}

void Probe::Ping(const Notification& note) {
    ++count;
    lastData = note.data.ToString();
    Log::Info("probe " + gameObject()->path() + " heard Ping " + lastData);
}

void Probe::Clear() {
    // Only the recorded state is reset; `label` and `target` keep their values.
    count = 0;
    value = 0;
    flag = false;
    lastData.clear();
}

void Probe::Operations(OperationTable<Probe>& ops) {
    // Ping called by name raises the count just as a message does.
    ops("Ping", &Probe::Ping);
    ops("Add", &Probe::Add);
    ops("SetValue", &Probe::SetValue);
    ops("SetFlag", &Probe::SetFlag);
    ops("SetLabel", &Probe::SetLabel);
    ops("Clear", &Probe::Clear);
}

void RegisterAutomationTypes() { ComponentRegistry::Register<Probe>(); }

}  // namespace engine
