// The pool's workers.
#include "scoreboard/verify_pool.h"

#include <algorithm>

// Runs submitted jobs on worker threads that sleep on ready until a job or a stop arrives. The
// queue and the stopping flag are touched only under lock. A queueSize of 0 or less makes Submit
// refuse every job.
CVerifyPool::CVerifyPool(int threads, int queueSize) : queueSize(static_cast<std::size_t>(std::max(0, queueSize))) {
    // The workers are the last member declared, so the lock, queue and flag exist before a thread
    // uses them.
    for (int i = 0; i < std::max(1, threads); ++i) workers.emplace_back([this] { Work(); });
}

CVerifyPool::~CVerifyPool() {
    Stop();
    for (std::thread& worker : workers) worker.join();
}

bool CVerifyPool::Submit(std::function<void()> job) {
    {
        std::lock_guard<std::mutex> hold(lock);
        if (stopping || jobs.size() >= queueSize) return false;
        jobs.push_back(std::move(job));
    }
    ready.notify_one();
    return true;
}

void CVerifyPool::Stop() {
    {
        std::lock_guard<std::mutex> hold(lock);
        stopping = true;
    }
    ready.notify_all();
}

void CVerifyPool::Work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> hold(lock);
            ready.wait(hold, [this] { return stopping || !jobs.empty(); });
            if (jobs.empty()) return;  // stopping, and nothing left to do
            job = std::move(jobs.front());
            jobs.pop_front();
        }
        // Run with the lock released, so other workers and Submit can go on. A job must not throw:
        // an exception leaving a thread's function ends the program.
        job();
    }
}
