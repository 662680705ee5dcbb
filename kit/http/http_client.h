// Web requests made beside the game: a frame starts one and a later frame takes its answer, so
// no frame ever waits on the network. The desktop's client runs them on a thread of its own
// (libcurl on Linux, WinHTTP on Windows), the browser's through the page's fetch.
#pragma once

#include <atomic>
#include <memory>
#include <string>

struct CHttpRequest {
    std::string method = "GET";  // "GET" or "POST"
    std::string url;             // http:// or https://; HTTPS is checked against the system's certificates
    std::string body;            // sent with a POST
    std::string contentType;     // of the body ("application/json")
    int timeoutSeconds = 15;     // the whole exchange, connecting included
};

struct CHttpAnswer {
    int status = 0;       // the HTTP status; 0 when no answer came (error says why)
    std::string body;     // at most kMostAnswerBytes
    std::string error;    // why no answer came ("" when one did)
    int retryAfter = -1;  // the answer's Retry-After in seconds; -1 without one
};

// The largest answer body kept; a longer answer is an error.
constexpr std::size_t kMostAnswerBytes = 1 << 20;

class CHttpClient {
public:
    virtual ~CHttpClient() = default;
    // Starts a request in the background. Returns its number, from 1.
    virtual int Start(const CHttpRequest& request) = 0;
    // True, with the answer, once request number id has ended (its answer is given once);
    // false while it is under way or for a number never started or already taken.
    virtual bool Take(int id, CHttpAnswer& answer) = 0;
};

// The platform's client. Destroying it abandons the requests under way (the desktop's ends
// its thread's request within a second).
std::unique_ptr<CHttpClient> MakeHttpClient();

// Runs one request to its end on the calling thread (the desktop's client thread, and a replay
// downloaded before the window opens); once *abandon turns true the request ends within about a
// second, as an error. Not in the browser build.
CHttpAnswer ExchangeHttp(const CHttpRequest& request, const std::atomic<bool>* abandon = nullptr);

// Whether text is an address the clients take: http:// or https:// followed by a host.
bool IsHttpUrl(const std::string& text);
