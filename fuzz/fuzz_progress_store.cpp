// The stored progress file: parsed as the store does at start, then written back and parsed
// again, which must give the same values.
#include "engine/services/file_key_value_store.h"
#include "fuzz_support.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::SetUp();
    const auto values = engine::ParseKeyValueText(fuzzing::AsText(data, size));
    if (!values) return 0;
    const auto again = engine::ParseKeyValueText(engine::FormatKeyValueText(*values));
    if (!again || *again != *values) std::abort();
    return 0;
}
