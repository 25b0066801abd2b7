/*
 * Holds the clock read while no world runs, which Idle fills by copy.
 */
#include "engine/core/time.h"

namespace engine {
namespace {
Clock g_idle;
}  // namespace

Clock* Time::current_ = &g_idle;

void Time::ResetIdleClock() { g_idle = Clock(); }

void Time::Idle(const Clock& last) {
    g_idle = last;
    current_ = &g_idle;
}

}  // namespace engine
