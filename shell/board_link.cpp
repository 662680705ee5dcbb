// Sending runs and reading the board: requests, their answers, and the queue kept in step.
#include "shell/board_link.h"

#include "shell/json_text.h"

namespace {
// Seconds a request may take: a run's verification on a busy board takes a few.
constexpr int kSendSeconds = 30;
constexpr int kBoardSeconds = 10;

// Paths are appended with their own leading slash, so "board//" must become "board" first. An
// empty address stays empty.
std::string WithoutSlash(std::string address) {
    while (!address.empty() && address.back() == '/') address.pop_back();
    return address;
}

// A failure worth trying again later: no answer, the server's trouble, or too many runs at once.
bool WorthRetrying(const CHttpAnswer& answer) {
    // Status 0 stands for no answer at all. Other codes are final, even an unexpected 200, since
    // RunAnswered takes only 201 as success.
    return answer.status == 0 || answer.status >= 500 || answer.status == 429 || answer.status == 408;
}

// A missing list or one that is not an array gives an empty table. Items that are not objects are
// skipped without using up one of the kTopRuns places.
std::vector<CBoardEntry> Entries(const CJson* list) {
    std::vector<CBoardEntry> entries;
    if (!list || list->kind != CJson::Array) return entries;
    for (const CJson& item : list->items) {
        if (item.kind != CJson::Object || static_cast<int>(entries.size()) >= CBoardLink::kTopRuns) continue;
        CBoardEntry entry;
        entry.id = item.WholeOf("id");
        entry.rank = static_cast<int>(item.WholeOf("rank"));
        entry.name = item.TextOf("name");
        entry.score = item.WholeOf("score");
        entry.stage = static_cast<int>(item.WholeOf("stage"));
        entries.push_back(std::move(entry));
    }
    return entries;
}
}  // namespace

// Picks the most telling reason there is: the client's error when no answer came, then the board's
// own error text, then the bare status. An empty result from ParseJson means the body was read.
std::string BoardReason(const CHttpAnswer& answer) {
    if (answer.status == 0) return answer.error.empty() ? "no answer" : answer.error;
    CJson json;
    if (ParseJson(answer.body, json).empty()) {
        const std::string why = json.TextOf("error");
        if (!why.empty()) return why;
    }
    return "the board answered " + std::to_string(answer.status);
}

CBoardLink::CBoardLink(std::string address, std::string queueFolder, std::unique_ptr<CHttpClient> client)
    : address(WithoutSlash(std::move(address))), queueFolder(std::move(queueFolder)), client(std::move(client)) {}

void CBoardLink::SendQueued() {
    if (queueFolder.empty()) return;
    std::vector<std::string> problems;
    // Sent as not current, so the answers to these older runs do not change LastSend.
    for (const CQueuedRun& run : QueuedRuns(queueFolder, problems)) StartRun(run, false);
    for (const std::string& problem : problems) messages.push_back("the board queue's " + problem + "; left as it is");
}

void CBoardLink::Send(const std::string& name, const std::string& replay) {
    CQueuedRun run;
    run.name = name;
    run.replay = replay;
    if (!queueFolder.empty()) {
        const std::string why = QueueRun(queueFolder, run);
        // Sent all the same; only a failure to send loses it.
        if (!why.empty()) messages.push_back("this game is not kept for the board: " + why);
    }
    // Starts from a fresh value so nothing of the last game's result shows through, and before the
    // search below so that both ways out leave the state at Sending.
    lastSend = CBoardSend();
    lastSend.state = CBoardSend::State::Sending;
    // A game still waiting in the queue from this run's start is sent by that request.
    for (auto& request : underWay)
        if (request.second.kind == CRequest::Kind::Run && !run.path.empty() && request.second.run.path == run.path) {
            // The same path means the same queued game, so the request under way is adopted; a
            // second one would send the game twice.
            request.second.current = true;
            return;
        }
    StartRun(run, true);
}

void CBoardLink::StartRun(const CQueuedRun& run, bool current) {
    CHttpRequest request;
    request.method = "POST";
    request.url = address + "/api/runs";
    request.contentType = "application/json";
    request.body = "{\"name\": " + JsonQuoted(run.name) + ", \"replay\": " + JsonQuoted(run.replay) + "}";
    request.timeoutSeconds = kSendSeconds;
    // The request keeps its own copy of the run until the answer comes, filed under the client's
    // number for it, which Poll uses to ask for the answer.
    underWay[client->Start(request)] = CRequest{CRequest::Kind::Run, run, current};
}

void CBoardLink::FetchBoard(const std::string& day) {
    // Until both answers are in, a further call is ignored, even for another day.
    if (boardAnswersDue > 0) return;  // one fetch at a time
    table.state = CBoardTable::State::Loading;
    table.why.clear();
    const std::string limit = "&limit=" + std::to_string(kTopRuns);
    CHttpRequest request;
    request.timeoutSeconds = kBoardSeconds;
    request.url = address + "/api/board?board=all" + limit;
    underWay[client->Start(request)] = CRequest{CRequest::Kind::BoardAll, {}, false};
    // The same request object is reused with a new address; its time limit carries over.
    request.url = address + "/api/board?board=daily&day=" + day + limit;
    underWay[client->Start(request)] = CRequest{CRequest::Kind::BoardToday, {}, false};
    // Answers are counted down only from Poll, so setting this after both starts misses none.
    boardAnswersDue = 2;
}

void CBoardLink::Poll() {
    for (auto it = underWay.begin(); it != underWay.end();) {
        CHttpAnswer answer;
        // Not answered yet: the request stays for a later frame.
        if (!client->Take(it->first, answer)) {
            ++it;
            continue;
        }
        if (it->second.kind == CRequest::Kind::Run)
            RunAnswered(it->second, answer);
        else
            BoardAnswered(it->second, answer);
        // erase hands back the next entry, so the loop goes on without touching the removed one.
        it = underWay.erase(it);
    }
}

// Sorts an answer three ways: on the board, refused for good, or worth another try. An empty
// run.path means the run has no queue file to remove or rewrite.
void CBoardLink::RunAnswered(CRequest& request, const CHttpAnswer& answer) {
    CQueuedRun& run = request.run;
    CBoardSend outcome;
    if (answer.status == 201) {
        CJson json;
        ParseJson(answer.body, json);
        outcome.state = CBoardSend::State::Sent;
        outcome.score = json.WholeOf("score");
        outcome.stage = static_cast<int>(json.WholeOf("stage"));
        outcome.won = json.BoolOf("won");
        outcome.rank = static_cast<int>(json.WholeOf("rank"));
        outcome.of = static_cast<int>(json.WholeOf("of"));
        outcome.daily = json.TextOf("board") == "daily";
        // The queue file goes once the board has the run, or the next start would send it again.
        if (!run.path.empty()) RemoveRun(run);
    } else if (!WorthRetrying(answer)) {
        // Refused (a bad replay, a name the board does not take, already on the board): sending
        // it again would be refused again.
        outcome.state = CBoardSend::State::Refused;
        outcome.why = BoardReason(answer);
        if (!run.path.empty()) RemoveRun(run);
        // No end screen follows an earlier game, so its refusal is told as a message instead.
        if (!request.current) messages.push_back("the board refused a game sent earlier: " + outcome.why);
    } else {
        outcome.state = CBoardSend::State::Waiting;
        outcome.why = BoardReason(answer);
        // Nothing is resent from here: the run waits for a later SendQueued, and its count of
        // tries is what finally ends the waiting.
        ++run.tries;
        if (run.path.empty()) {
            outcome.state = CBoardSend::State::Refused;  // nowhere to wait
        } else if (run.tries >= kMostBoardTries) {
            RemoveRun(run);
            messages.push_back("a game waiting for the board was dropped after " + std::to_string(run.tries) +
                               " tries (" + outcome.why + ")");
        } else {
            // Writes the run back with its raised count, so that tries add up across starts.
            const std::string why = RewriteRun(run);
            if (!why.empty()) messages.push_back(why);
        }
    }
    if (request.current) lastSend = outcome;
}

void CBoardLink::BoardAnswered(const CRequest& request, const CHttpAnswer& answer) {
    // Counted before the answer is judged, so a failed fetch also frees FetchBoard for another.
    --boardAnswersDue;
    CJson json;
    const bool read = answer.status == 200 && ParseJson(answer.body, json).empty() && json.kind == CJson::Object;
    if (!read) {
        table.state = CBoardTable::State::Offline;
        table.why = answer.status == 200 ? "the board's answer cannot be read" : BoardReason(answer);
        return;
    }
    (request.kind == CRequest::Kind::BoardAll ? table.all : table.today) = Entries(json.Member("won"));
    // One failure decides the whole table. If the first answer fails, the count goes from 2 to 1
    // and the state to Offline; a good second answer brings it to 0 and stores its entries, but
    // the state stays Offline. Two good answers end in Shown.
    if (boardAnswersDue == 0 && table.state == CBoardTable::State::Loading) table.state = CBoardTable::State::Shown;
}

void CBoardLink::ClearLastSend() {
    lastSend = CBoardSend();
    // The requests themselves carry on, and their queue files are still dealt with; they merely
    // stop reporting to lastSend.
    for (auto& request : underWay) request.second.current = false;
}

std::vector<std::string> CBoardLink::TakeMessages() {
    std::vector<std::string> taken;
    // Swapping empties the member as it hands the lines over, so each message is given out once.
    taken.swap(messages);
    return taken;
}
