// The board's schema, as numbered migrations both back ends apply in order (each once, recorded
// in schema_version), written in the SQL both understand.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Migration i (from 1) brings the schema from version i - 1 to version i. "{id}" stands for the
// back end's own auto-numbered 64-bit key.
inline const std::vector<const char*>& SchemaMigrations() {
    static const std::vector<const char*> migrations = {
        // 1: the runs and the indexes the boards read them by.
        "CREATE TABLE runs ("
        " id {id},"
        " name TEXT NOT NULL,"
        " replay TEXT NOT NULL,"
        " replay_hash TEXT NOT NULL UNIQUE,"
        " score INTEGER NOT NULL, stage INTEGER NOT NULL, won INTEGER NOT NULL,"
        " frames INTEGER NOT NULL, greats INTEGER NOT NULL, misses INTEGER NOT NULL, bads INTEGER NOT NULL,"
        " day TEXT NOT NULL, submitted TEXT NOT NULL);"
        "CREATE INDEX runs_won ON runs (won, score DESC, id);"
        "CREATE INDEX runs_daily_won ON runs (day, won, score DESC, id);"
        "CREATE INDEX runs_furthest ON runs (day, stage DESC, score DESC, id);",
    };
    return migrations;
}

// Why a database of schema version `version` cannot be served: "" when this server knows it.
inline std::string NewerSchema(long long version) {
    const auto known = static_cast<long long>(SchemaMigrations().size());
    if (version <= known) return "";
    return "the board's database has schema version " + std::to_string(version) + ", newer than this server knows (" +
           std::to_string(known) + ")";
}

// Migration `index` (from 0) as one transaction that also records it in schema_version, with
// idColumn for "{id}".
inline std::string MigrationScript(std::size_t index, const char* idColumn) {
    std::string sql = SchemaMigrations()[index];
    const std::size_t id = sql.find("{id}");
    if (id != std::string::npos) sql.replace(id, 4, idColumn);
    return "BEGIN; " + sql + " INSERT INTO schema_version (version) VALUES (" + std::to_string(index + 1) +
           "); COMMIT;";
}

// Brings a database of schema version `version` up to date: each migration it lacks goes, as its
// script with idColumn for "{id}", to `run`, which returns "" or why it failed (having rolled
// back). "" once the schema is current, else why it is not.
inline std::string MigrateSchema(long long version, const char* idColumn,
                                 const std::function<std::string(const std::string& sql)>& run) {
    const std::string newer = NewerSchema(version);
    if (!newer.empty()) return newer;
    for (std::size_t i = static_cast<std::size_t>(version); i < SchemaMigrations().size(); ++i) {
        const std::string why = run(MigrationScript(i, idColumn));
        if (!why.empty()) return "migration " + std::to_string(i + 1) + ": " + why;
    }
    return "";
}
