// The board on PostgreSQL, for several server processes sharing one database: one connection a
// process, guarded, reset when the server has gone away (the request then fails with 503 and the
// next one tries again); SQL only through parameters.
#include <libpq-fe.h>

#include <mutex>

#include "scoreboard/run_store.h"
#include "scoreboard/schema.h"

namespace {

// A result, cleared when it goes.
class CResult {
public:
    // Takes ownership of the result, which may be null, as Exec returns when reconnecting failed.
    // libpq reads a null result as a fatal error without rows or fields, so Ok is false and State
    // is "".
    explicit CResult(PGresult* result) : result(result) {}
    ~CResult() { PQclear(result); }
    // Two owners would clear the same result twice.
    CResult(const CResult&) = delete;
    CResult& operator=(const CResult&) = delete;
    ExecStatusType Status() const { return PQresultStatus(result); }
    bool Ok() const { return Status() == PGRES_COMMAND_OK || Status() == PGRES_TUPLES_OK; }
    int Rows() const { return PQntuples(result); }
    std::string Text(int row, int column) const { return PQgetvalue(result, row, column); }
    // stoll throws on text that is no number, and a NULL column reads as "", so queries read this
    // way must yield a value.
    long long Number(int row, int column) const { return std::stoll(Text(row, column)); }
    std::string State() const {
        const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
        return state ? state : "";
    }

private:
    PGresult* result;
};

// The order is a contract with ReadRun, which reads by position: a column put in the middle shifts
// the indexes after it.
const char* const kColumns =
    "id, name, replay, replay_hash, score, stage, won, frames, greats, misses, bads, day, submitted";

CStoredRun ReadRun(const CResult& rows, int row) {
    CStoredRun run;
    run.id = rows.Number(row, 0);
    run.name = rows.Text(row, 1);
    run.replay = rows.Text(row, 2);
    run.replayHash = rows.Text(row, 3);
    run.score = static_cast<std::int32_t>(rows.Number(row, 4));
    run.stage = static_cast<std::int32_t>(rows.Number(row, 5));
    run.won = rows.Number(row, 6) != 0;
    run.frames = static_cast<std::int32_t>(rows.Number(row, 7));
    run.greats = static_cast<std::int32_t>(rows.Number(row, 8));
    run.misses = static_cast<std::int32_t>(rows.Number(row, 9));
    run.bads = static_cast<std::int32_t>(rows.Number(row, 10));
    run.day = rows.Text(row, 11);
    run.submitted = rows.Text(row, 12);
    return run;
}

// One connection serves all callers, so the query methods hold the lock from sending a statement
// until its result or error message is read. The mutex is not recursive: Exec and Why expect it to
// be held already, while List takes it itself, so Won and Furthest must not.
class CPostgresStore final : public CRunStore {
public:
    ~CPostgresStore() override { PQfinish(connection); }

    // Runs without the lock, because OpenPostgresStore calls it before anyone else has the store.
    // Returns "" or the reason it failed; the destructor finishes the connection either way.
    std::string Open(const std::string& address) {
        connection = PQconnectdb(address.c_str());
        if (PQstatus(connection) != CONNECTION_OK) return Why();
        // The server's notices ("relation already exists, skipping") are not the log's business.
        PQsetNoticeProcessor(
            connection, [](void*, const char*) {}, nullptr);
        return Migrate();
    }

    std::string Add(CStoredRun& run) override {
        std::lock_guard<std::mutex> hold(lock);
        // The order must match the column list and $1 to $12 in the statement below.
        const std::string values[] = {run.name,
                                      run.replay,
                                      run.replayHash,
                                      std::to_string(run.score),
                                      std::to_string(run.stage),
                                      run.won ? "1" : "0",
                                      std::to_string(run.frames),
                                      std::to_string(run.greats),
                                      std::to_string(run.misses),
                                      std::to_string(run.bads),
                                      run.day,
                                      run.submitted};
        CResult result(
            Exec("INSERT INTO runs (name, replay, replay_hash, score, stage, won, frames, greats, misses, "
                 "bads, day, submitted) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12) "
                 "RETURNING id",
                 values, 12));
        // Tested before Ok, which is false for this error too, so that the caller can tell a
        // repeated replay from a failure.
        if (result.State() == "23505") return "duplicate";  // unique_violation: the same replay
        if (!result.Ok() || result.Rows() != 1) return Why();
        run.id = result.Number(0, 0);
        return "";
    }

    // False means either no such run or a failed query. Only the failure writes why, so the caller
    // must pass it in empty to tell them apart.
    bool Find(std::int64_t id, CStoredRun& run, std::string& why) override {
        std::lock_guard<std::mutex> hold(lock);
        const std::string values[] = {std::to_string(id)};
        CResult result(Exec((std::string("SELECT ") + kColumns + " FROM runs WHERE id = $1").c_str(), values, 1));
        if (!result.Ok()) {
            why = Why();
            return false;
        }
        if (result.Rows() == 0) return false;
        run = ReadRun(result, 0);
        return true;
    }

    std::vector<CStoredRun> Won(const CBoardQuery& query, std::string& why) override {
        // Equal scores go to the lower id first, the same order in which Rank counts.
        return List(query, "won = 1", "score DESC, id", why);
    }

    std::vector<CStoredRun> Furthest(const CBoardQuery& query, std::string& why) override {
        // The condition that is always true gives List a WHERE clause to which the day can be
        // added with AND; lost runs are listed too.
        return List(query, "1 = 1", "stage DESC, score DESC, id", why);
    }

    bool Rank(const CStoredRun& run, int& rank, int& of, std::string& why) override {
        std::lock_guard<std::mutex> hold(lock);
        const std::string values[] = {std::to_string(run.score), std::to_string(run.id), run.day};
        // Only the daily statement has a $3, and the server refuses a number of values other than
        // the statement's own, hence 3 or 2 below.
        const bool daily = !run.day.empty();
        // One pass counts the won runs and those ahead of this one. With won scores 900 (id 4),
        // 700 (id 2) and 700 (id 9), run 9 has two ahead and is 3rd of 3. COALESCE is needed
        // because SUM over no rows is NULL.
        CResult result(Exec(daily ? "SELECT COUNT(*), COALESCE(SUM(CASE WHEN score > $1 OR (score = $1 AND id < $2) "
                                    "THEN 1 ELSE 0 END), 0) FROM runs WHERE won = 1 AND day = $3"
                                  : "SELECT COUNT(*), COALESCE(SUM(CASE WHEN score > $1 OR (score = $1 AND id < $2) "
                                    "THEN 1 ELSE 0 END), 0) FROM runs WHERE won = 1",
                            values, daily ? 3 : 2));
        if (!result.Ok() || result.Rows() != 1) {
            why = Why();
            return false;
        }
        of = static_cast<int>(result.Number(0, 0));
        // A run that was not won gets rank 0, though the number of won runs is still filled in.
        rank = run.won ? static_cast<int>(result.Number(0, 1)) + 1 : 0;
        return true;
    }

    bool Healthy() override {
        std::lock_guard<std::mutex> hold(lock);
        CResult result(Exec("SELECT 1", nullptr, 0));
        return result.Ok();
    }

private:
    // The message belongs to the connection's latest operation, so it must be read before another
    // statement runs. Its trailing newline is trimmed to fit inside a log line.
    std::string Why() const {
        std::string why = connection ? PQerrorMessage(connection) : "out of memory";
        while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
        return why.empty() ? "the database did not answer" : why;
    }

    // Runs a statement with its values; a connection the server dropped (a restart) is reset
    // once, for this statement or the next.
    PGresult* Exec(const char* sql, const std::string* values, int count) {
        if (PQstatus(connection) != CONNECTION_OK) PQreset(connection);
        std::vector<const char*> pointers;
        // The pointers borrow from values, which must live until the last send. They go as text,
        // so a value ends at its first zero byte.
        for (int i = 0; i < count; ++i) pointers.push_back(values[i].c_str());
        PGresult* result =
            PQexecParams(connection, sql, count, nullptr, count ? pointers.data() : nullptr, nullptr, nullptr, 0);
        if (PQstatus(connection) != CONNECTION_OK) {
            PQclear(result);
            PQreset(connection);
            // Null stands for no connection; CResult turns it into a result that is not Ok.
            if (PQstatus(connection) != CONNECTION_OK) return nullptr;
            result =
                PQexecParams(connection, sql, count, nullptr, count ? pointers.data() : nullptr, nullptr, nullptr, 0);
        }
        return result;
    }

    std::vector<CStoredRun> List(const CBoardQuery& query, const char* which, const char* order, std::string& why) {
        std::lock_guard<std::mutex> hold(lock);
        std::vector<CStoredRun> runs;
        // The limit comes first so that leaving out the day leaves no gap in the parameter
        // numbers.
        const std::string values[] = {std::to_string(query.limit), query.day};
        // which and order are joined into the SQL as they stand, so they must be fixed text from
        // this class; values from the query go through parameters.
        const std::string sql = std::string("SELECT ") + kColumns + " FROM runs WHERE " + which +
                                (query.day.empty() ? "" : " AND day = $2") + " ORDER BY " + order + " LIMIT $1";
        CResult result(Exec(sql.c_str(), values, query.day.empty() ? 1 : 2));
        if (!result.Ok()) {
            why = Why();
            return runs;
        }
        for (int row = 0; row < result.Rows(); ++row) runs.push_back(ReadRun(result, row));
        return runs;
    }

    // The advisory lock belongs to the session, so these statements use PQexec directly: a reset
    // in Exec would silently drop the lock. If a step fails, the early return leaves the lock to
    // end with the connection.
    std::string Migrate() {
        // One server migrates at a time: the others wait for the lock, then find nothing to do.
        const char* const steps[] = {"SELECT pg_advisory_lock(7401)",
                                     "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)"};
        for (const char* step : steps) {
            CResult result(PQexec(connection, step));
            if (!result.Ok()) return Why();
        }
        std::string why = MigrateLocked();
        // Reached when the migration failed as well. Its reason was copied first, since this
        // statement replaces the connection's message.
        CResult unlock(PQexec(connection, "SELECT pg_advisory_unlock(7401)"));
        return why;
    }

    std::string MigrateLocked() {
        // A new, empty version table counts as version 0.
        CResult current(PQexec(connection, "SELECT COALESCE(MAX(version), 0) FROM schema_version"));
        if (!current.Ok() || current.Rows() != 1) return Why();
        const long long version = current.Number(0, 0);
        return MigrateSchema(version, "BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY",
                             [this](const std::string& sql) {
                                 CResult result(PQexec(connection, sql.c_str()));
                                 if (result.Ok()) return std::string();
                                 // Copied before ROLLBACK, which overwrites the message; the
                                 // rollback ends a transaction the failed statement may have left
                                 // open.
                                 const std::string why = Why();
                                 CResult rollback(PQexec(connection, "ROLLBACK"));
                                 return why;
                             });
    }

    PGconn* connection = nullptr;
    std::mutex lock;
};

}  // namespace

std::unique_ptr<CRunStore> OpenPostgresStore(const std::string& address, std::string& why) {
    auto store = std::make_unique<CPostgresStore>();
    why = store->Open(address);
    // Returning null destroys the store, which closes its connection; why keeps the reason.
    if (!why.empty()) return nullptr;
    return store;
}
