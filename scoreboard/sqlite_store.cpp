// The board on SQLite: one file in the data folder, WAL, every accepted run synced to disk before
// it is answered; SQL only through prepared statements.
#include <sqlite3.h>

#include <mutex>

#include "scoreboard/run_store.h"
#include "scoreboard/schema.h"

namespace {

// A prepared statement, finalised when it goes.
class CStatement {
public:
    // When preparing fails the statement stays null, which finalize accepts, but the caller must
    // check Ok before it binds or steps.
    CStatement(sqlite3* db, const char* sql) { ok = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK; }
    ~CStatement() { sqlite3_finalize(statement); }
    CStatement(const CStatement&) = delete;
    CStatement& operator=(const CStatement&) = delete;
    bool Ok() const { return ok; }
    void Bind(int at, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the text at once, so the string may go before Step.
        // Bind positions count from 1, while the columns below count from 0.
        sqlite3_bind_text(statement, at, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    void Bind(int at, std::int64_t number) { sqlite3_bind_int64(statement, at, number); }
    int Step() { return sqlite3_step(statement); }
    std::int64_t Number(int column) { return sqlite3_column_int64(statement, column); }
    std::string Text(int column) {
        // The text pointer is null for an SQL NULL, read here as "". Asking for the text first
        // makes the byte count that of its UTF-8 form.
        const unsigned char* text = sqlite3_column_text(statement, column);
        return text ? std::string(reinterpret_cast<const char*>(text),
                                  static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
                    : std::string();
    }

private:
    sqlite3_stmt* statement = nullptr;
    bool ok = false;
};

// ReadRun reads these columns by position, so a change of order or a new column has to be made in
// both places.
const char* const kColumns =
    "id, name, replay, replay_hash, score, stage, won, frames, greats, misses, bads, day, submitted";

// The row must stand on a result, that is, Step has just returned SQLITE_ROW.
CStoredRun ReadRun(CStatement& row) {
    CStoredRun run;
    run.id = row.Number(0);
    run.name = row.Text(1);
    run.replay = row.Text(2);
    run.replayHash = row.Text(3);
    run.score = static_cast<std::int32_t>(row.Number(4));
    run.stage = static_cast<std::int32_t>(row.Number(5));
    run.won = row.Number(6) != 0;
    run.frames = static_cast<std::int32_t>(row.Number(7));
    run.greats = static_cast<std::int32_t>(row.Number(8));
    run.misses = static_cast<std::int32_t>(row.Number(9));
    run.bads = static_cast<std::int32_t>(row.Number(10));
    run.day = row.Text(11);
    run.submitted = row.Text(12);
    return run;
}

// One connection shared by the server's threads. The last row id and the error message belong to
// the connection, so the lock is held from a statement's start until they are read. The mutex is
// not recursive: List takes it itself, so Won and Furthest must not. Open runs without it, before
// the store is handed out.
class CSqliteStore final : public CRunStore {
public:
    // The statements are locals of the methods and are finalised by now; sqlite3_close would
    // refuse to close with one still open.
    ~CSqliteStore() override { sqlite3_close(db); }

    std::string Open(const std::string& path) {
        // A failed open usually still leaves a handle, which Why reads for the reason and the
        // destructor closes.
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                            nullptr) != SQLITE_OK)
            return Why();
        // Waits up to 5 seconds for another connection's lock. Set first, because the change to
        // WAL may itself meet a locked file.
        sqlite3_busy_timeout(db, 5000);
        // In WAL mode FULL syncs the log at each commit; NORMAL could lose the latest runs when
        // the power fails.
        for (const char* setting : {"PRAGMA journal_mode=WAL;", "PRAGMA synchronous=FULL;"})
            if (sqlite3_exec(db, setting, nullptr, nullptr, nullptr) != SQLITE_OK) return Why();
        return Migrate();
    }

    std::string Add(CStoredRun& run) override {
        std::lock_guard<std::mutex> hold(lock);
        // Declared after the lock guard, so it is finalised before the lock is released.
        CStatement insert(
            db,
            "INSERT INTO runs (name, replay, replay_hash, score, stage, won, frames, greats, misses, bads, "
            "day, submitted) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        if (!insert.Ok()) return Why();
        insert.Bind(1, run.name);
        insert.Bind(2, run.replay);
        insert.Bind(3, run.replayHash);
        insert.Bind(4, run.score);
        insert.Bind(5, run.stage);
        insert.Bind(6, std::int64_t{run.won ? 1 : 0});
        insert.Bind(7, run.frames);
        insert.Bind(8, run.greats);
        insert.Bind(9, run.misses);
        insert.Bind(10, run.bads);
        insert.Bind(11, run.day);
        insert.Bind(12, run.submitted);
        const int result = insert.Step();
        // No bound value is NULL and the id is chosen by SQLite, so the constraint that can fail
        // here is the UNIQUE one on replay_hash.
        if (result == SQLITE_CONSTRAINT) return "duplicate";
        if (result != SQLITE_DONE) return Why();
        // The id column is an INTEGER PRIMARY KEY, which SQLite makes the row id itself.
        run.id = sqlite3_last_insert_rowid(db);
        return "";
    }

    bool Find(std::int64_t id, CStoredRun& run, std::string& why) override {
        std::lock_guard<std::mutex> hold(lock);
        CStatement select(db, (std::string("SELECT ") + kColumns + " FROM runs WHERE id = ?").c_str());
        if (!select.Ok()) return Failed(why);
        select.Bind(1, id);
        const int result = select.Step();
        if (result == SQLITE_ROW) {
            run = ReadRun(select);
            return true;
        }
        // SQLITE_DONE means no such run and leaves why untouched, so the caller must pass it in
        // empty to tell the two cases apart.
        if (result != SQLITE_DONE) Failed(why);
        return false;
    }

    std::vector<CStoredRun> Won(const CBoardQuery& query, std::string& why) override {
        return List(query, "won = 1", "score DESC, id", why);
    }

    std::vector<CStoredRun> Furthest(const CBoardQuery& query, std::string& why) override {
        return List(query, "1 = 1", "stage DESC, score DESC, id", why);
    }

    bool Rank(const CStoredRun& run, int& rank, int& of, std::string& why) override {
        std::lock_guard<std::mutex> hold(lock);
        const bool daily = !run.day.empty();
        // Counts the won runs placed ahead: a higher score, or the same score with a lower id.
        // With 900 (id 1), 700 (id 2) and 700 (id 5), the run with id 5 has two ahead and is 3 of
        // 3.
        CStatement count(db, daily ? "SELECT COUNT(*), SUM(CASE WHEN score > ? OR (score = ? AND id < ?) THEN 1 ELSE 0 "
                                     "END) FROM runs WHERE won = 1 AND day = ?"
                                   : "SELECT COUNT(*), SUM(CASE WHEN score > ? OR (score = ? AND id < ?) THEN 1 ELSE 0 "
                                     "END) FROM runs WHERE won = 1");
        if (!count.Ok()) return Failed(why);
        count.Bind(1, run.score);
        count.Bind(2, run.score);
        count.Bind(3, run.id);
        if (daily) count.Bind(4, run.day);
        if (count.Step() != SQLITE_ROW) return Failed(why);
        of = static_cast<int>(count.Number(0));
        // Over no rows SUM gives NULL, which reads as 0. A lost run gets rank 0 whatever the sum
        // says.
        rank = run.won ? static_cast<int>(count.Number(1)) + 1 : 0;
        return true;
    }

    bool Healthy() override {
        std::lock_guard<std::mutex> hold(lock);
        CStatement one(db, "SELECT 1");
        return one.Ok() && one.Step() == SQLITE_ROW;
    }

private:
    std::string Why() const { return db ? sqlite3_errmsg(db) : "out of memory"; }
    bool Failed(std::string& why) const {
        why = Why();
        return false;
    }

    std::vector<CStoredRun> List(const CBoardQuery& query, const char* which, const char* order, std::string& why) {
        std::lock_guard<std::mutex> hold(lock);
        std::vector<CStoredRun> runs;
        // which and order are fixed text from Won and Furthest; the values from the request, day
        // and limit, are bound instead.
        const std::string sql = std::string("SELECT ") + kColumns + " FROM runs WHERE " + which +
                                (query.day.empty() ? "" : " AND day = ?") + " ORDER BY " + order + " LIMIT ?";
        CStatement select(db, sql.c_str());
        if (!select.Ok()) {
            Failed(why);
            return runs;
        }
        // The limit's position depends on the day: 2 when a day is bound before it, else 1.
        int at = 1;
        if (!query.day.empty()) select.Bind(at++, query.day);
        select.Bind(at, std::int64_t{query.limit});
        int result = 0;
        while ((result = select.Step()) == SQLITE_ROW) runs.push_back(ReadRun(select));
        // The loop also ends on an error. The rows read so far are still returned, so the caller
        // has to look at why.
        if (result != SQLITE_DONE) Failed(why);
        return runs;
    }

    std::string Migrate() {
        if (sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)", nullptr, nullptr,
                         nullptr) != SQLITE_OK)
            return Why();
        std::int64_t version = 0;
        {
            // The inner scope finalises this select, so its read is over before the migrations
            // begin their own transactions. An empty table gives version 0, and every migration
            // then runs.
            CStatement select(db, "SELECT COALESCE(MAX(version), 0) FROM schema_version");
            if (!select.Ok() || select.Step() != SQLITE_ROW) return Why();
            version = select.Number(0);
        }
        return MigrateSchema(version, "INTEGER PRIMARY KEY", [this](const std::string& sql) {
            if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK) return std::string();
            // The reason is copied before the ROLLBACK, which would replace the connection's error
            // message. The rollback is needed because a script that fails midway leaves its
            // transaction open.
            const std::string why = Why();
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return why;
        });
    }

    sqlite3* db = nullptr;
    std::mutex lock;
};

}  // namespace

std::unique_ptr<CRunStore> OpenSqliteStore(const std::string& folder, std::string& why) {
    auto store = std::make_unique<CSqliteStore>();
    // SQLite makes the file when it is missing but not the folder, which must exist. On failure
    // the store goes out of scope and closes its connection.
    why = store->Open(folder + "/board.sqlite3");
    if (!why.empty()) return nullptr;
    return store;
}
