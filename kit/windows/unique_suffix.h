// Names for temporary files and folders on Windows, which has neither mkostemp nor mkdtemp.
#pragma once

#include <string>

// Six letters or digits that differ between processes, calls and attempts, as mkostemp's do;
// the caller creates the name exclusively and tries again with the next attempt when it exists.
std::string UniqueSuffix(unsigned attempt);
