// The stored progress file: parsed as the store does at start, then written back and parsed
// again, which must give the same values.
#include "engine/services/file_key_value_store.h"
#include "fuzz_support.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::SetUp();
    std::map<std::string, engine::MemoryKeyValueStore::Stored> values, again;
    std::string reason;
    if (!engine::ParseKeyValueText(fuzzing::AsText(data, size), values, reason)) return 0;
    if (!engine::ParseKeyValueText(engine::FormatKeyValueText(values), again, reason) || again != values) std::abort();
    return 0;
}
