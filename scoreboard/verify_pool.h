// The verifications' threads: a fixed number of workers taking jobs from a bounded queue, so a
// flood of submissions waits its turn or is turned away (503) instead of taking every core.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class CVerifyPool {
public:
    // threads workers (at least 1), at most queueSize jobs waiting besides those running.
    CVerifyPool(int threads, int queueSize);
    // Finishes every job taken in (Stop), then joins the workers.
    ~CVerifyPool();
    CVerifyPool(const CVerifyPool&) = delete;
    CVerifyPool& operator=(const CVerifyPool&) = delete;

    // Queues a job; false, running nothing, when the queue is full or the pool stops.
    bool Submit(std::function<void()> job);
    // Takes no more jobs; those queued and running still run. Returns at once.
    void Stop();
    int Threads() const { return static_cast<int>(workers.size()); }

private:
    void Work();

    std::mutex lock;
    std::condition_variable ready;
    std::deque<std::function<void()>> jobs;
    std::size_t queueSize;
    bool stopping = false;
    std::vector<std::thread> workers;
};
