#include "engine/render/work_ahead.h"

#include <deque>
#include <system_error>
#include <thread>

namespace engine {
namespace {

// The helper and its queue; at exit the helper finishes the job it is on and stops.
class Helper {
public:
    ~Helper() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        if (thread_.joinable()) thread_.join();
    }

    void Queue(std::weak_ptr<WorkAhead::Job> job, const std::function<void(WorkAhead::Job&)>& run) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!started_) {
            started_ = true;
            if (!WorkAhead::CanStartThreads()) return;  // jobs are done when taken
            try {
                thread_ = std::thread([this, run] { Serve(run); });
            } catch (const std::system_error&) {
                return;  // no threads: jobs are done when taken
            }
        }
        if (!thread_.joinable()) return;
        jobs_.push_back(std::move(job));
        wake_.notify_one();
    }

private:
    void Serve(const std::function<void(WorkAhead::Job&)>& run) {
        for (;;) {
            std::shared_ptr<WorkAhead::Job> job;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
                if (stopping_) return;
                job = jobs_.front().lock();
                jobs_.pop_front();
            }
            if (job) run(*job);
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::weak_ptr<WorkAhead::Job>> jobs_;
    std::thread thread_;
    bool started_ = false, stopping_ = false;
};

Helper& TheHelper() {
    static Helper helper;
    return helper;
}

}  // namespace

bool WorkAhead::CanStartThreads() {
    // A web build without threads fails to start one, and it cannot catch that failure either.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return false;
#else
    return true;
#endif
}

bool WorkAhead::Job::Begin() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (begun_) return false;
    begun_ = true;
    return true;
}

void WorkAhead::Job::Finish() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        done_ = true;
        work_ = nullptr;  // what it holds goes with it
    }
    finished_.notify_all();
}

void WorkAhead::Job::Take() {
    if (Begin()) {
        work_();
        Finish();
        return;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    finished_.wait(lock, [this] { return done_; });
}

bool WorkAhead::Job::done() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return done_;
}

std::shared_ptr<WorkAhead::Job> WorkAhead::Start(std::function<void()> work) {
    auto job = std::make_shared<Job>(std::move(work));
    TheHelper().Queue(job, [](Job& j) {
        if (!j.Begin()) return;
        j.work_();
        j.Finish();
    });
    return job;
}

}  // namespace engine
