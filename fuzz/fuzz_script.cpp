// A script file: its timed lines parsed and each command checked, as --script does at start.
#include "engine/automation/commands.h"
#include "engine/automation/script.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::SetUp();
    const auto script = engine::ParseScript(fuzzing::AsText(data, size), "fuzz.txt");
    if (!script) return 0;
    for (const engine::ScriptLine& line : script->lines)
        (void)engine::Commands::Check(line.command, engine::CommandContext::Source::Script);
    return 0;
}
