// Per-address rate limits: a token bucket for each address, in memory, refilled at a steady rate
// up to a burst; addresses idle long enough to be full again are forgotten.
#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

class CRateLimit {
public:
    using Clock = std::chrono::steady_clock;
    // perMinute tokens a minute for each address, at most burst at once; perMinute 0 limits
    // nothing.
    CRateLimit(double perMinute, double burst) : perMinute(perMinute), burst(burst) {}
    // Takes a token for address at now. Returns 0 when one was there, else the whole seconds
    // until the next one (what Retry-After says).
    int Take(const std::string& address, Clock::time_point now = Clock::now());

private:
    struct CBucket {
        double tokens;
        Clock::time_point at;
    };
    double perMinute, burst;
    std::mutex lock;
    std::unordered_map<std::string, CBucket> buckets;
    Clock::time_point lastSweep{};
};
