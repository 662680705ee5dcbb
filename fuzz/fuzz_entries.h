// The bodies of the fuzz targets, shared by the libFuzzer programs and the corpus replay test.
// Each writes its input to a temporary file, reads it back through the installed kit's file
// layer with the game's readers and checks what they built against the input; the archive
// target hands its input straight to the archive reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Each returns "" when every property held, or a description of the first that did not.
// The line reader with both buffer sizes: pieces, line numbers and the bytes they came from.
std::string FuzzLineReader(const std::uint8_t* data, std::size_t size);
// Split at "," and at the input's first byte, and the decimal conversion of every field.
std::string FuzzSplit(const std::uint8_t* data, std::size_t size);
// The stage table: the records built from the input and the answer of the table check.
std::string FuzzStageTable(const std::uint8_t* data, std::size_t size);
// The message script: the events, messages, boxes and rows the window's Load builds.
std::string FuzzScript(const std::uint8_t* data, std::size_t size);
// An archive: the input is a zip file, scrambled with the game's key and unscrambled and mounted
// as the file layer does; every listed entry is read.
std::string FuzzArchive(const std::uint8_t* data, std::size_t size);

// A picture: the input as a picture file loaded by the kit, its header checked before the decoder
// sees it; what loads has the header's size, within the bounds.
std::string FuzzPicture(const std::uint8_t* data, std::size_t size);

// A replay file: read as the game reads one (ParseReplay, and ReadReplayFile from a file); what
// it accepts plays (rising presses within the bounds, frames within reach of the last press) and
// writes back (FormatReplay) to the same record.
std::string FuzzReplay(const std::uint8_t* data, std::size_t size);

// A score board's answer: the JSON reader's tree (nesting within its bound, every string UTF-8
// and read back the same from its JSON form) and what the game takes from it.
std::string FuzzBoardAnswer(const std::uint8_t* data, std::size_t size);

using FuzzEntry = std::string (*)(const std::uint8_t* data, std::size_t size);

// The targets by name; a target's committed corpus is fuzz/corpus/<name>/.
struct CFuzzTarget {
    const char* name;
    FuzzEntry run;
};
extern const CFuzzTarget kFuzzTargets[8];

// The body of a libFuzzer program: runs entry on a fresh recording kit and aborts, printing the
// problem, when a property failed.
int RunFuzzEntry(FuzzEntry entry, const std::uint8_t* data, std::size_t size);
