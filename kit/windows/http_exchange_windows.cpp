// One request through the system's WinHTTP: HTTPS checked against Windows' certificate store (the
// default), timeouts on every step and on the whole answer's reading, the answer's size bounded,
// and an abandon flag checked between reads.
#include <windows.h>
#include <winhttp.h>

#include <chrono>

#include "kit/http/http_client.h"
#include "kit/windows/wide_text.h"

namespace {
// Closes a WinHTTP handle when it goes.
struct CHandle {
    HINTERNET handle = nullptr;
    explicit CHandle(HINTERNET h) : handle(h) {}
    ~CHandle() {
        if (handle) WinHttpCloseHandle(handle);
    }
    // Copying is forbidden because two copies would close the same handle twice.
    CHandle(const CHandle&) = delete;
    CHandle& operator=(const CHandle&) = delete;
};

// Call this straight after the failed call, since any later system call may replace the code
// GetLastError gives. A known code yields text such as "no answer: timed out"; another, say 5,
// yields "no answer: error 5".
std::string Failure(const char* step) {
    const DWORD code = GetLastError();
    // Wine gives the socket's own code for a wait that timed out.
    const char* why = code == ERROR_WINHTTP_TIMEOUT || code == WSAETIMEDOUT ? "timed out"
                      : code == ERROR_WINHTTP_CANNOT_CONNECT                ? "cannot connect"
                      : code == ERROR_WINHTTP_NAME_NOT_RESOLVED             ? "the server's name is not known"
                      : code == ERROR_WINHTTP_SECURE_FAILURE                ? "the server's certificate is not trusted"
                      : code == ERROR_WINHTTP_CONNECTION_ERROR              ? "the connection was lost"
                                                                            : nullptr;
    return std::string(step) + ": " + (why ? why : "error " + std::to_string(code));
}
}  // namespace

// Blocks the calling thread until the answer is complete or has failed. The status is stored only
// after the body has been read to its end; each earlier return sets error and leaves no partial
// body. A null abandon means the request cannot be abandoned.
CHttpAnswer ExchangeHttp(const CHttpRequest& request, const std::atomic<bool>* abandon) {
    CHttpAnswer answer;
    if (!IsHttpUrl(request.url)) {
        answer.error = "not an http:// or https:// address";
        return answer;
    }
    const std::wstring url = Widen(request.url);
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof parts;
    // A null pointer with a nonzero length makes WinHttpCrackUrl point into url instead of
    // copying, so url must stay alive and unchanged while parts is read.
    parts.dwHostNameLength = parts.dwUrlPathLength = parts.dwExtraInfoLength = static_cast<DWORD>(-1);
    if (!WinHttpCrackUrl(url.c_str(), 0, 0, &parts)) {
        answer.error = "not an address Windows reads";
        return answer;
    }
    // The pieces are not null-terminated inside url, so each is copied by its length.
    const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
    std::wstring path(parts.lpszUrlPath, parts.dwUrlPathLength);
    // The query comes apart from the path with its question mark: "/a" and "?b=1" join to
    // "/a?b=1".
    path.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    if (path.empty()) path = L"/";

    CHandle session(WinHttpOpen(L"tornelle", WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY, WINHTTP_NO_PROXY_NAME,
                                WINHTTP_NO_PROXY_BYPASS, 0));
    if (!session.handle) {
        // Windows before 8.1 lacks the automatic proxy: the default one.
        session.handle = WinHttpOpen(L"tornelle", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                                     WINHTTP_NO_PROXY_BYPASS, 0);
    }
    if (!session.handle) {
        answer.error = Failure("the network library could not start");
        return answer;
    }
    // The deadline counts from before the connection, so slow early steps leave less time for
    // reading. With timeoutSeconds at 10, each step may take 10000 ms, and no new read starts once
    // 10 seconds have passed from here.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(request.timeoutSeconds);
    const int ms = request.timeoutSeconds * 1000;
    WinHttpSetTimeouts(session.handle, ms, ms, ms, ms);
    CHandle connection(WinHttpConnect(session.handle, host.c_str(), parts.nPort, 0));
    const bool secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
    // A failed connection leaves this handle null too, so the one check below covers both
    // failures. The three handles close in reverse order: request, connection, session.
    CHandle exchange(connection.handle
                         ? WinHttpOpenRequest(connection.handle, Widen(request.method).c_str(), path.c_str(), nullptr,
                                              WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                              secure ? WINHTTP_FLAG_SECURE : 0)
                         : nullptr);
    if (!exchange.handle) {
        answer.error = Failure("cannot open the request");
        return answer;
    }
    // The wait for the answer's headers has a timeout of its own, which the session's do not set
    // (Wine waits for ever without it).
    DWORD headersMs = static_cast<DWORD>(ms);
    WinHttpSetOption(exchange.handle, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &headersMs, sizeof headersMs);
    const std::wstring headers =
        request.contentType.empty() ? L"" : L"Content-Type: " + Widen(request.contentType) + L"\r\n";
    // The whole body goes out in this one call, so its size is given both as the part sent and as
    // the total. The header length of -1 has WinHTTP count the null-terminated text itself.
    const bool sent =
        WinHttpSendRequest(exchange.handle, headers.empty() ? WINHTTP_NO_ADDITIONAL_HEADERS : headers.c_str(),
                           headers.empty() ? 0 : static_cast<DWORD>(-1),
                           request.body.empty() ? WINHTTP_NO_REQUEST_DATA : const_cast<char*>(request.body.data()),
                           static_cast<DWORD>(request.body.size()), static_cast<DWORD>(request.body.size()), 0) &&
        WinHttpReceiveResponse(exchange.handle, nullptr);
    if (!sent) {
        answer.error = Failure("no answer");
        return answer;
    }
    DWORD status = 0, size = sizeof status;
    WinHttpQueryHeaders(exchange.handle, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                        WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX);
    DWORD retry = 0;
    // The previous query wrote to size, so it is set again to the room in retry.
    size = sizeof retry;
    // If this query fails, as it does without such a header, retryAfter keeps its initial value.
    if (WinHttpQueryHeaders(exchange.handle, WINHTTP_QUERY_RETRY_AFTER | WINHTTP_QUERY_FLAG_NUMBER,
                            WINHTTP_HEADER_NAME_BY_INDEX, &retry, &size, WINHTTP_NO_HEADER_INDEX))
        answer.retryAfter = static_cast<int>(retry);
    for (;;) {
        // A flag raised during a read is noticed only when that read returns.
        if (abandon && abandon->load()) {
            answer.body.clear();
            answer.error = "abandoned";
            return answer;
        }
        // Each read waits at most the timeout; a server sending a byte at a time is bounded here.
        if (std::chrono::steady_clock::now() > deadline) {
            answer.body.clear();
            answer.error = "the answer was cut short: timed out";
            return answer;
        }
        char buffer[8192];
        DWORD read = 0;
        if (!WinHttpReadData(exchange.handle, buffer, sizeof buffer, &read)) {
            answer.body.clear();
            answer.error = Failure("the answer was cut short");
            return answer;
        }
        // A successful read of zero bytes marks the end of the answer.
        if (read == 0) break;
        // Checked before appending, so the body never grows past the limit: were it 100, 90 + 10
        // would pass and 90 + 11 would fail.
        if (answer.body.size() + read > kMostAnswerBytes) {
            answer.body.clear();
            answer.error = "the answer is too long";
            return answer;
        }
        answer.body.append(buffer, read);
    }
    // An HTTP error such as 404 is still an answer: it returns with its status and body, and error
    // is not set.
    answer.status = static_cast<int>(status);
    return answer;
}
