/*
 * Duplicates descriptor 1 before redirecting it, and undoes the earlier steps when a later one
 * fails.
 */
#include "engine/runtime/standard_output.h"

#include <unistd.h>

namespace engine {

std::FILE* MoveStandardOutputAside() {
    // Text still buffered here would otherwise come out on standard error after the switch.
    std::fflush(stdout);
    const int answers = dup(STDOUT_FILENO);
    if (answers < 0) return nullptr;
    if (dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
        close(answers);
        return nullptr;
    }
    std::FILE* stream = fdopen(answers, "w");
    if (!stream) {
        // Descriptor 1 already points at standard error, so it is put back before failure is
        // reported.
        dup2(answers, STDOUT_FILENO);
        close(answers);
    }
    return stream;
}

}  // namespace engine
