// The token buckets.
#include "scoreboard/rate_limit.h"

#include <cmath>

// Brings the address's bucket up to now, then takes a token or works out the wait. One lock covers
// the sweep and the bucket, so two threads cannot spend the same token.
int CRateLimit::Take(const std::string& address, Clock::time_point now) {
    if (perMinute <= 0) return 0;
    std::lock_guard<std::mutex> hold(lock);
    const double perSecond = perMinute / 60.0;
    // Now and then, forget the addresses whose buckets have filled up again.
    if (now - lastSweep > std::chrono::minutes(1)) {
        for (auto it = buckets.begin(); it != buckets.end();) {
            const double seconds = std::chrono::duration<double>(now - it->second.at).count();
            // A full bucket behaves as a new one would, so erasing it changes no answer.
            it = it->second.tokens + seconds * perSecond >= burst ? buckets.erase(it) : std::next(it);
        }
        lastSweep = now;
    }
    auto found = buckets.find(address);
    if (found == buckets.end()) found = buckets.emplace(address, CBucket{burst, now}).first;
    CBucket& bucket = found->second;
    const double seconds = std::chrono::duration<double>(now - bucket.at).count();
    // Callers read now before the lock, so it may precede bucket.at; the max keeps such a call
    // from removing tokens.
    bucket.tokens = std::min(burst, bucket.tokens + std::max(0.0, seconds) * perSecond);
    bucket.at = now;
    if (bucket.tokens >= 1.0) {
        bucket.tokens -= 1.0;
        return 0;
    }
    // With 6 a minute and 0.25 tokens left, 0.75 / 0.1 = 7.5 gives 8 seconds.
    return static_cast<int>(std::ceil((1.0 - bucket.tokens) / perSecond));
}
