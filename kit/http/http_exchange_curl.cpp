// One request through libcurl: HTTPS checked against the system's certificates, a timeout on the
// whole exchange, the answer's size bounded, and an abandon flag checked while it runs.
#include <curl/curl.h>

#include <cstdlib>
#include <mutex>

#include "kit/http/http_client.h"

namespace {
// Runs one blocking HTTP exchange and turns its outcome into an answer. ExchangeHttp keeps a
// CTransfer on its stack and gives libcurl its address for both callbacks, which run inside
// curl_easy_perform: TakeBody gathers the body and CheckAbandon polls the caller's flag.
// Afterwards the result code and tooLong decide whether the answer carries a status or an error
// text.
struct CTransfer {
    CHttpAnswer answer;
    bool tooLong = false;
    const std::atomic<bool>* abandon = nullptr;
};

// Returning fewer bytes than were handed over makes libcurl fail with a write error, which tooLong
// later tells apart from other failures. A body of exactly kMostAnswerBytes is still accepted.
std::size_t TakeBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<CTransfer*>(user);
    const std::size_t bytes = size * count;
    if (transfer->answer.body.size() + bytes > kMostAnswerBytes) {
        transfer->tooLong = true;
        return 0;  // ends the transfer
    }
    transfer->answer.body.append(data, bytes);
    return bytes;
}

// A non-zero result makes curl_easy_perform return CURLE_ABORTED_BY_CALLBACK. With a null flag the
// request runs until it ends or times out.
int CheckAbandon(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* transfer = static_cast<const CTransfer*>(user);
    return transfer->abandon && transfer->abandon->load() ? 1 : 0;
}

void InitialiseOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}
}  // namespace

CHttpAnswer ExchangeHttp(const CHttpRequest& request, const std::atomic<bool>* abandon) {
    CTransfer transfer;
    transfer.abandon = abandon;
    if (!IsHttpUrl(request.url)) {
        transfer.answer.error = "not an http:// or https:// address";
        return transfer.answer;
    }
    InitialiseOnce();
    CURL* curl = curl_easy_init();
    if (!curl) {
        transfer.answer.error = "the network library could not start";
        return transfer.answer;
    }
    char problem[CURL_ERROR_SIZE] = "";
    curl_slist* headers = nullptr;
    if (!request.contentType.empty())
        headers = curl_slist_append(headers, ("Content-Type: " + request.contentType).c_str());
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, problem);
    // Keeps libcurl from using signals for timeouts, which would be unsafe when requests run on a
    // thread of their own.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(request.timeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(request.timeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "tornelle");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, TakeBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    // Progress calls are off by default; without this line CheckAbandon would never run.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, CheckAbandon);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    if (request.method == "POST") {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // libcurl does not copy the body, so request must stay unchanged until the transfer ends.
        // The explicit size lets it hold zero bytes.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    }
    const CURLcode code = curl_easy_perform(curl);
    // An HTTP error such as 404 also arrives here, with its status and body, because libcurl is
    // not asked to fail on it.
    if (code == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        transfer.answer.status = static_cast<int>(status);
        curl_off_t retry = -1;
        if (curl_easy_getinfo(curl, CURLINFO_RETRY_AFTER, &retry) == CURLE_OK && retry > 0)
            transfer.answer.retryAfter = static_cast<int>(retry);
    } else {
        // A partial body is dropped. tooLong is tested first because libcurl itself would report
        // only a write failure.
        transfer.answer.body.clear();
        transfer.answer.error = transfer.tooLong                    ? "the answer is too long"
                                : code == CURLE_ABORTED_BY_CALLBACK ? "abandoned"
                                : problem[0]                        ? problem
                                                                    : curl_easy_strerror(code);
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return transfer.answer;
}
