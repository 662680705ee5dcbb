// The content checker: reads the game's content through the kit's file layer as the game does,
// and names every way it is wrong. The checks run on the installed kit (Kit()), which must be
// started the way the game starts it; CheckContentAt sets all of that up for a folder or archive.
#pragma once

#include <cstdio>
#include <string>

#include "tools/check/check_report.h"

// Every picture, sound and the music of the asset catalogue: present, decoded by the kit as the
// game loads it, at least the size its tiles need, and the size the layouts assume (a warning).
void CheckCatalogue(CCheckReport& report);

// The stage table: its line ends, the game's own check of it, and whether each stage that is
// played can be won (a recipe the ring can supply, a cooking spot, a second one).
void CheckStageTableFile(CCheckReport& report);

// The script and the font: Shift-JIS text with CR LF line ends, the events the game starts,
// lines the parser would skip or misread, a font that draws every row, and every message inside
// its box, measured with the game's font and the message window's layout.
void CheckScriptAndFont(CCheckReport& report);

// All of the above.
void CheckContent(CCheckReport& report);

// Checks the content folder or archive at target (an archive stands for the folder "file", as
// "file.dat" does beside the game) on the SDL kit under SDL's offscreen video and dummy audio
// drivers, unless the environment chose others. Writes one line per problem and then the summary
// to out, paths named from target as given. Returns false with the report empty and a message
// in error when the content cannot be looked at (no such folder or archive, no kit).
bool CheckContentAt(const std::string& target, CCheckReport& report, std::string& error);

// Writes the report's problems, then "target: summary", to out.
void PrintReport(const CCheckReport& report, const std::string& target, std::FILE* out);
