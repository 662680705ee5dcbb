// The missing content on Linux: the places looked in and the option that names another.
#include "shell/content_advice.h"

std::string NoContentAdvice(const std::string& fontPath, const CContentPlace& place) {
    return "Cannot load the font " + fontPath + ": no content folder found; looked in " + JoinPlaces(place.tried) +
           "; run the game from its folder or pass --data DIR";
}
