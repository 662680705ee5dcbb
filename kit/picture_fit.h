// Where the kit shows its fixed-size picture in a window of any size: the scaling rule for
// Present and the window size chosen at start.
#pragma once

// How a picture larger than 1x fills its output: whole factors only (crisp, with bars), or as
// large as its shape allows (the largest whole factor, then a smooth scale for the rest).
enum class PictureScaling { Integer, Fit };

struct CPictureFit {
    int factor = 0;                           // the whole scale factor, 0 when the picture is scaled down to fit
    int x = 0, y = 0, width = 0, height = 0;  // the destination rectangle in output pixels
};

// Fits a picture of pictureWidth x pictureHeight into an output of outputWidth x outputHeight
// pixels (the drawable size, which on a HiDPI display is larger than the window's size): the
// largest whole factor that fits, centred; where not even 1 fits, scaled down to fit with its
// aspect ratio kept, centred. With Fit, the rectangle is always the largest with the picture's
// aspect ratio, factor still the largest whole factor (the sharp step before the smooth one).
// An empty output or picture gives an empty rectangle.
CPictureFit FitPicture(int outputWidth, int outputHeight, int pictureWidth, int pictureHeight,
                       PictureScaling scaling = PictureScaling::Integer);

// The largest whole factor at which a picture fits an area (the display's usable bounds), at
// least 1.
int LargestWholeFactor(int areaWidth, int areaHeight, int pictureWidth, int pictureHeight);

struct CWindowSize {
    int width = 0, height = 0;
    int factor = 1;  // the whole factor of the picture that the size holds, at least 1
};

// The size a window opens at in an area (the display's usable bounds; 0 x 0 when unknown): the
// requested whole factor where it fits, else the largest whole factor that fits; with Fit, where
// no requested factor fits, the largest rectangle of the picture's shape that fits instead.
CWindowSize OpeningWindowSize(int areaWidth, int areaHeight, int pictureWidth, int pictureHeight, int requestedFactor,
                              PictureScaling scaling);
