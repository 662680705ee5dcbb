// The board's schema, as numbered migrations both back ends apply in order (each once, recorded
// in schema_version), written in the SQL both understand.
#pragma once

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
