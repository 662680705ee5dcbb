// The browser's client: each request is the page's fetch (Emscripten's fetch API), its answer
// left for a later frame by the callbacks, which run on the page's own thread between frames.
#include <emscripten/fetch.h>

#include <cstring>
#include <map>
#include <vector>

#include "kit/http/http_client.h"

namespace {
class CFetchHttpClient;

struct CPending {
    CFetchHttpClient* client;
    int id;
    std::string body;  // kept alive until the fetch has sent it
    std::vector<const char*> headers;
    std::string contentType;
};

class CFetchHttpClient : public CHttpClient {
public:
    ~CFetchHttpClient() override {
        // A fetch under way still calls back: it finds no client and drops its answer.
        for (auto& pending : underWay) pending.second->client = nullptr;
    }

    int Start(const CHttpRequest& request) override {
        const int id = ++lastId;
        if (!IsHttpUrl(request.url)) {
            answers[id].error = "not an http:// or https:// address";
            return id;
        }
        auto* pending = new CPending{this, id, request.body, {}, request.contentType};
        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::strncpy(attr.requestMethod, request.method.c_str(), sizeof attr.requestMethod - 1);
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        attr.timeoutMSecs = static_cast<unsigned long>(request.timeoutSeconds) * 1000;
        attr.onsuccess = Done;
        attr.onerror = Done;
        attr.userData = pending;
        if (!pending->contentType.empty()) {
            pending->headers = {"Content-Type", pending->contentType.c_str(), nullptr};
            attr.requestHeaders = pending->headers.data();
        }
        if (request.method == "POST") {
            attr.requestData = pending->body.data();
            attr.requestDataSize = pending->body.size();
        }
        underWay[id] = pending;
        emscripten_fetch(&attr, request.url.c_str());
        return id;
    }

    bool Take(int id, CHttpAnswer& answer) override {
        const auto found = answers.find(id);
        if (found == answers.end()) return false;
        answer = std::move(found->second);
        answers.erase(found);
        return true;
    }

private:
    static void Done(emscripten_fetch_t* fetch) {
        auto* pending = static_cast<CPending*>(fetch->userData);
        if (pending->client) pending->client->Finish(*pending, *fetch);
        delete pending;
        emscripten_fetch_close(fetch);
    }

    void Finish(const CPending& pending, const emscripten_fetch_t& fetch) {
        underWay.erase(pending.id);
        CHttpAnswer& answer = answers[pending.id];
        answer.status = fetch.status;
        if (fetch.status == 0) {
            answer.error = fetch.statusText[0] ? fetch.statusText : "the network could not be reached";
        } else if (fetch.numBytes > kMostAnswerBytes) {
            answer.status = 0;
            answer.error = "the answer is too long";
        } else {
            answer.body.assign(fetch.data, static_cast<std::size_t>(fetch.numBytes));
        }
    }

    std::map<int, CPending*> underWay;
    std::map<int, CHttpAnswer> answers;
    int lastId = 0;
};
}  // namespace

std::unique_ptr<CHttpClient> MakeHttpClient() { return std::make_unique<CFetchHttpClient>(); }

CHttpAnswer ExchangeHttp(const CHttpRequest&, const std::atomic<bool>*) {
    // A page cannot wait for the network: it fetches through MakeHttpClient's client, or in
    // its own script before the game starts (a replay to watch).
    CHttpAnswer answer;
    answer.error = "the page fetches in the background only";
    return answer;
}
