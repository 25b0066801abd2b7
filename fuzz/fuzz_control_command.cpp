// One line of the control protocol: split into words and checked by the command it names, as
// the control session does before anything runs.
#include "engine/messages/command_line.h"
#include "engine/automation/commands.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::SetUp();
    const auto line = engine::CommandLine::Parse(fuzzing::AsText(data, size));
    if (!line || line->empty()) return 0;
    (void)engine::Commands::Check(*line, engine::CommandContext::Source::Control);
    for (size_t i = 0; i < line->argumentCount(); ++i) (void)line->Rest(i);
    return 0;
}
