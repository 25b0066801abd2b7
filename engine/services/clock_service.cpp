#include "engine/services/clock_service.h"

#include "engine/core/time.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace engine {

LocalDateTime ClockService::Now() const {
    if (fixed_) {
        // A world made after the clock was set starts its game time again at 0; never run backwards.
        const double elapsed = std::max(0.0, Time::timeAsDouble() - gameTimeAtSet_);
        return fixed_->AddSeconds(static_cast<int64_t>(std::floor(elapsed + kTimeEpsilon)));
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return LocalDateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                         local.tm_hour,        local.tm_min,     std::min(local.tm_sec, 59)};
}

void ClockService::SetNow(const LocalDateTime& start) {
    fixed_ = start;
    gameTimeAtSet_ = Time::timeAsDouble();
}

}  // namespace engine
