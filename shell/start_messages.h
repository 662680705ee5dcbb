// The messages that stop the game at start-up: the game's own text first, then a line in English
// saying what failed, the path it tried and what to do, with any damaged archive named before;
// and why a score file that cannot be made, which does not stop it.
#pragma once

#include <string>

// The font could not be loaded; reason says why ("it is missing", ...).
std::string FontFailureMessage(const std::string& fontPath, const std::string& reason);
// The stage table cannot be played; problem is the table check's own message.
std::string StageTableFailureMessage(const std::string& problem);
// Why the score file at scoreFile can be neither read nor created, with what to do: "cannot be
// made in FOLDER (reason): advice"; error is the errno of the failure (0 when not known), which
// decides the advice. The game then plays with the built-in table, kept in memory.
std::string ScoreFileNotMadeReason(const std::string& scoreFile, int error);

// Shows a message that stops the game in the kit's box (captioned with the window's title,
// kWindowTitle), after one line per archive that could not be read: a damaged file.dat is the
// cause of whatever then seems missing.
void TellPlayer(const std::string& message);
