// Work done ahead of need on one helper thread, one job after another (rasters of art that is
// zooming, made before the frame that draws them). A job is taken when its result is wanted:
// done already, it is there; being done, it is waited for; not begun, it is done there and then,
// so taking never waits behind other jobs. A job let go before the helper reached it is skipped.
// Without threads (a build that cannot start one) every job is done when taken.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace engine {

class WorkAhead {
public:
    class Job {
    public:
        explicit Job(std::function<void()> work) : work_(std::move(work)) {}
        // Returns once the work is done (by the helper, or here).
        void Take();
        bool done() const;

    private:
        friend class WorkAhead;
        bool Begin();  // false when it was begun already
        void Finish();
        std::function<void()> work_;
        mutable std::mutex mutex_;
        std::condition_variable finished_;
        bool begun_ = false, done_ = false;
    };

    // Queues `work` for the helper thread (started with the first job).
    static std::shared_ptr<Job> Start(std::function<void()> work);
    // False in a build that has no threads to start (then nothing should try).
    static bool CanStartThreads();
};

}  // namespace engine
