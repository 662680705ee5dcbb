// Where the board keeps its runs: one small interface, with SQLite (scoreboard/sqlite_store.cpp,
// the embedded default) and PostgreSQL (scoreboard/postgres_store.cpp, shared by several server
// processes) behind it; both keep the schema of scoreboard/schema.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A verified run as the board keeps it.
struct CStoredRun {
    std::int64_t id = 0;
    std::string name;
    std::string replay;      // the replay's text as submitted
    std::string replayHash;  // 16 hex digits of its FNV-1a hash: the same replay is kept once
    std::int32_t score = 0, stage = 0;
    bool won = false;
    std::int32_t frames = 0, greats = 0, misses = 0, bads = 0;
    std::string day;        // the UTC day of a daily run ("YYYY-MM-DD"), "" for others
    std::string submitted;  // when it was accepted, "YYYY-MM-DDThh:mm:ssZ"
};

// Which runs a board lists: all of them, or one day's daily runs.
struct CBoardQuery {
    std::string day;  // "" for the board of all runs
    int limit = 20;
};

class CRunStore {
public:
    virtual ~CRunStore() = default;
    // Keeps a run and sets run.id. Returns "" or why not: "duplicate" when the same replay is
    // already kept, else the database's reason (the run is then not kept at all).
    virtual std::string Add(CStoredRun& run) = 0;
    // The run with this id; false when there is none (or the database failed: why says so).
    virtual bool Find(std::int64_t id, CStoredRun& run, std::string& why) = 0;
    // The board: won runs by score (best first, the earlier first at equal scores), and the
    // furthest: every run by stage, then score.
    virtual std::vector<CStoredRun> Won(const CBoardQuery& query, std::string& why) = 0;
    virtual std::vector<CStoredRun> Furthest(const CBoardQuery& query, std::string& why) = 0;
    // A run's place on its board of won runs (1 for the best), and how many won runs it has; 0
    // and the count for a lost run.
    virtual bool Rank(const CStoredRun& run, int& rank, int& of, std::string& why) = 0;
    // Whether the database answers.
    virtual bool Healthy() = 0;
};

// Opens (making it when missing) the SQLite board in folder (board.sqlite3), migrated to the
// schema's last version. Null with why when it cannot.
std::unique_ptr<CRunStore> OpenSqliteStore(const std::string& folder, std::string& why);
// Connects to the PostgreSQL board at address (a postgresql:// URL, as libpq takes it), migrated
// to the schema's last version (one server at a time). Null with why when it cannot.
std::unique_ptr<CRunStore> OpenPostgresStore(const std::string& address, std::string& why);
