// The program as the player starts it: the command line, the settings file, the game on the
// real kit, and the settings kept for next time.
#pragma once

#include <string>
#include <vector>

class CKit;

// Runs the program with its arguments (without its name) on a kit. Returns the exit code: 0
// after --help, --version or a normal run, 2 for a bad command line (the usage on standard
// error), -1 when the kit cannot start or the game cannot run.
int RunProgram(const std::vector<std::string>& arguments, CKit& kit);
