// The local date and time the game sees. By default the real clock; `--now` (or a test) sets a
// start moment, from which the clock then runs with game time, so runs can be replayed.
#pragma once

#include "engine/base/local_date_time.h"

#include <optional>

namespace engine {

class ClockService {
public:
    LocalDateTime Now() const;
    // From now on the clock reads `start`, advancing with game time.
    void SetNow(const LocalDateTime& start);
    void UseRealClock() { fixed_.reset(); }
    bool isFixed() const { return fixed_.has_value(); }

private:
    std::optional<LocalDateTime> fixed_;
    double gameTimeAtSet_ = 0;
};

}  // namespace engine
