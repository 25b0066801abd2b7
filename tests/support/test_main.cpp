// The test programs' main: the dummy SDL drivers, quiet logs, then every test, each starting
// from the same process-wide state whatever the test before it left behind.
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/data/assets.h"
#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "engine/services/services.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The one reset point for the engine's process-wide state. It runs before each test's fixture is
// made, so a fixture's own settings come after it, and no fixture needs to put these back when it
// ends. (The clock, the random draws and the input belong to each world; what is reset here is
// what is read while no world runs.)
class FreshProcessState : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        engine::Services::ResetToDefaults();
        engine::Screen::SetSize(540, 960);
        engine::Screen::SetDpi(0);
        engine::Input::Reset();
        engine::Assets::SetRoot("assets");
        engine::Assets::ClearCache();
        engine::Time::ResetIdleClock();
        engine::RandomSource::ResetIdle();
        engine::Trace::SetListener(nullptr);
    }
};

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    engine::Log::SetConsoleLevel(engine::Log::Level::Error);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshProcessState);
    return RUN_ALL_TESTS();
}
