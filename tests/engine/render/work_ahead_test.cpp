// Work done ahead on the helper thread: whoever does it, a job taken is done, once.
#include "engine/render/work_ahead.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

using namespace engine;

namespace {

// Taken last first, most jobs are taken before the helper reaches them and done by the taker;
// the first ones by the helper. Each is done exactly once either way.
TEST(WorkAheadTest, EveryJobTakenIsDoneOnceByTheHelperOrByTheTaker) {
    constexpr int kJobs = 300;
    std::vector<std::atomic<int>> runs(kJobs);
    std::vector<int> results(kJobs, -1);
    std::vector<std::shared_ptr<WorkAhead::Job>> jobs;
    for (int i = 0; i < kJobs; ++i) {
        jobs.push_back(WorkAhead::Start([&runs, &results, i] {
            ++runs[i];
            results[i] = i * i;
        }));
    }
    for (int i = kJobs - 1; i >= 0; --i) {
        jobs[i]->Take();
        EXPECT_TRUE(jobs[i]->done());
        EXPECT_EQ(results[i], i * i);
    }
    for (int i = 0; i < kJobs; ++i) {
        jobs[i]->Take();  // taken again: nothing more
        EXPECT_EQ(runs[i].load(), 1) << "job " << i;
    }
}

// A job let go before the helper reaches it is skipped; what it held goes with the job.
TEST(WorkAheadTest, AJobLetGoHoldsNothingOnceDone) {
    auto held = std::make_shared<int>(7);
    std::weak_ptr<int> watch = held;
    auto job = WorkAhead::Start([held] { (void)*held; });
    held.reset();
    job->Take();
    EXPECT_TRUE(watch.expired()) << "the work and what it captured are let go when done";
    auto dropped = std::make_shared<int>(1);
    watch = dropped;
    WorkAhead::Start([dropped] { (void)*dropped; });  // let go at once
    dropped.reset();
    // The helper takes jobs in turn: once it has done a later one, it is past the first.
    auto later = WorkAhead::Start([] {});
    for (int i = 0; i < 5000 && !later->done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(later->done());
    EXPECT_TRUE(watch.expired());
}

}  // namespace
