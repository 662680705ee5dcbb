// Merging a player's file with the copy another run of the game stored since this run last read
// or stored it (the browser's tabs share one storage): scores entered, settings changed key by
// key, the better best replay kept, records added to, any other file this run's.
#pragma once

#include <string>

// The stored settings text with each setting whose value differs between base and local (as the
// settings file reads them) written in as local has it; every other line of stored kept byte for
// byte. An empty stored gives a new file's text.
std::string MergeSettingsText(const std::string& stored, const std::string& base, const std::string& local);
// The better of two best replays: local when it has the higher score or stored cannot be read
// (as a run keeps its best replay), else stored.
std::string MergeBestReplay(const std::string& stored, const std::string& local);
// The merge of the file at path (by its name: score.dat, settings.ini, best.replay, records.txt; any other file
// is local as it is). An empty text stands for a file that is missing. Returns the file to store.
std::string MergeStoredFile(const std::string& path, const std::string& stored, const std::string& base,
                            const std::string& local);
