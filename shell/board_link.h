// The game's side of the score board: finished games sent through the board queue (each try in
// the background, its answer taken in a later frame), and the board's top runs fetched for the
// title. Nothing here touches the network unless the player set a board's address.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kit/http/http_client.h"
#include "shell/board_queue.h"

// What became of the last game sent, for its end screen.
struct CBoardSend {
    enum class State { None, Sending, Sent, Refused, Waiting } state = State::None;
    long long score = 0;  // Sent: the score the board measured
    int stage = 0;        // Sent: the stage it reached
    bool won = false;
    int rank = 0;        // Sent: its place among the board's won runs (0 for a lost game)
    int of = 0;          // Sent: how many won runs that board holds
    bool daily = false;  // Sent: on the day's board
    std::string why;     // Refused: the board's reason; Waiting: why it was not sent
};

struct CBoardEntry {
    long long id = 0;
    int rank = 0;
    std::string name;  // UTF-8
    long long score = 0;
    int stage = 0;
};

// The board's top won runs as the title shows them.
struct CBoardTable {
    enum class State { None, Loading, Shown, Offline } state = State::None;
    std::vector<CBoardEntry> all;    // the best won runs of all time
    std::vector<CBoardEntry> today;  // the day's board's
    std::string why;                 // Offline: why
};

class CBoardLink {
public:
    // Runs go to the board at address (http:// or https://), waiting in queueFolder ("" for none:
    // a run that cannot be sent is then lost).
    CBoardLink(std::string address, std::string queueFolder, std::unique_ptr<CHttpClient> client = MakeHttpClient());

    // Starts sending the runs an earlier start left in the queue.
    void SendQueued();
    // Queues a finished game's replay with the player's name and starts sending it; LastSend
    // follows it.
    void Send(const std::string& name, const std::string& replay);
    // Starts fetching the board's top ten, of all time and of day ("YYYY-MM-DD").
    void FetchBoard(const std::string& day);
    // Takes the answers that have come: call once a frame.
    void Poll();

    const CBoardSend& LastSend() const { return lastSend; }
    const CBoardTable& Table() const { return table; }
    // Forgets the last game sent (a new game started): an answer still to come for it is no
    // longer shown.
    void ClearLastSend();
    // What the player is to be told since the last call (runs dropped, queue files that are not
    // runs), one line each.
    std::vector<std::string> TakeMessages();
    // Whether a request is under way.
    bool Busy() const { return !underWay.empty(); }

    // Entries in the title's table of each board.
    static constexpr int kTopRuns = 10;

private:
    struct CRequest {
        enum class Kind { Run, BoardAll, BoardToday } kind;
        CQueuedRun run;
        bool current = false;  // Run: the game LastSend follows
    };
    void StartRun(const CQueuedRun& run, bool current);
    void RunAnswered(CRequest& request, const CHttpAnswer& answer);
    void BoardAnswered(const CRequest& request, const CHttpAnswer& answer);

    std::string address;
    std::string queueFolder;
    std::unique_ptr<CHttpClient> client;
    std::map<int, CRequest> underWay;
    CBoardSend lastSend;
    CBoardTable table;
    int boardAnswersDue = 0;
    std::vector<std::string> messages;
};

// The server's reason in an error answer ({"error": "..."}), or the status when it gives none.
std::string BoardReason(const CHttpAnswer& answer);
