// The desktop's client: one thread runs the requests in the order they were started, each to its
// end through ExchangeHttp, and leaves the answers for the frames to take. The thread shares its
// state with the client, so a request that will not stop when the client goes (a system call
// that waits out its timeout) is left to finish on its own rather than hold the game's exit.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "kit/http/http_client.h"

namespace {
// How long a client going away waits for its thread's request to end.
constexpr auto kMostWaitAtEnd = std::chrono::seconds(1);

struct CShared {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::pair<int, CHttpRequest>> waiting;
    std::map<int, CHttpAnswer> answers;
    bool stopping = false;
    bool stopped = false;  // the thread has ended
    std::atomic<bool> abandon{false};
};

void Work(const std::shared_ptr<CShared>& shared) {
    std::unique_lock<std::mutex> lock(shared->mutex);
    for (;;) {
        shared->wake.wait(lock, [&] { return shared->stopping || !shared->waiting.empty(); });
        if (shared->stopping) break;
        const auto job = shared->waiting.front();
        shared->waiting.pop_front();
        lock.unlock();
        CHttpAnswer answer = ExchangeHttp(job.second, &shared->abandon);
        lock.lock();
        shared->answers[job.first] = std::move(answer);
    }
    shared->stopped = true;
    shared->wake.notify_all();
}

class CThreadHttpClient : public CHttpClient {
public:
    CThreadHttpClient() : shared(std::make_shared<CShared>()) {
        std::thread([state = shared] { Work(state); }).detach();
    }
    ~CThreadHttpClient() override {
        std::unique_lock<std::mutex> lock(shared->mutex);
        shared->stopping = true;
        shared->abandon = true;
        shared->wake.notify_all();
        shared->wake.wait_for(lock, kMostWaitAtEnd, [&] { return shared->stopped; });
    }

    int Start(const CHttpRequest& request) override {
        std::lock_guard<std::mutex> lock(shared->mutex);
        shared->waiting.emplace_back(++lastId, request);
        shared->wake.notify_all();
        return lastId;
    }

    bool Take(int id, CHttpAnswer& answer) override {
        std::lock_guard<std::mutex> lock(shared->mutex);
        const auto found = shared->answers.find(id);
        if (found == shared->answers.end()) return false;
        answer = std::move(found->second);
        shared->answers.erase(found);
        return true;
    }

private:
    std::shared_ptr<CShared> shared;
    int lastId = 0;
};
}  // namespace

std::unique_ptr<CHttpClient> MakeHttpClient() { return std::make_unique<CThreadHttpClient>(); }
