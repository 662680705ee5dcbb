// The scaling rule: whole factors for crisp pixels, a kept aspect ratio where none fits or where
// the picture is to fill its output.
#include "kit/picture_fit.h"

#include <algorithm>

// Turns an output size and a picture size into a centred destination rectangle, and a display area
// into an opening window size. FitPicture picks the whole factor first, then takes the rectangle
// from that factor or from the side that limits it, and clamps and centres last. OpeningWindowSize
// goes through FitPicture only for Fit without a usable request; otherwise it multiplies the
// picture by a whole factor. The functions share no state.
CPictureFit FitPicture(int outputWidth, int outputHeight, int pictureWidth, int pictureHeight, PictureScaling scaling) {
    CPictureFit fit;
    if (outputWidth <= 0 || outputHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0) return fit;
    fit.factor = std::min(outputWidth / pictureWidth, outputHeight / pictureHeight);
    if (fit.factor >= 1 && scaling == PictureScaling::Integer) {
        fit.width = pictureWidth * fit.factor;
        fit.height = pictureHeight * fit.factor;
    } else if (static_cast<long long>(outputWidth) * pictureHeight <=
               static_cast<long long>(outputHeight) * pictureWidth) {
        // The width limits: full width, the height in proportion (rounded to the nearest pixel).
        fit.width = outputWidth;
        fit.height =
            static_cast<int>((static_cast<long long>(outputWidth) * pictureHeight + pictureWidth / 2) / pictureWidth);
    } else {
        // The height limits: 640 x 480 in 1920 x 1080 with Fit gives 1440 x 1080, where Integer
        // gives 1280 x 960 at factor 2.
        fit.height = outputHeight;
        fit.width =
            static_cast<int>((static_cast<long long>(outputHeight) * pictureWidth + pictureHeight / 2) / pictureHeight);
    }
    // Rounding can leave a thin picture with no side: 1000 x 1 in 100 x 100 gives height 600 /
    // 1000 = 0, raised here to 1.
    fit.width = std::max(1, std::min(fit.width, outputWidth));
    fit.height = std::max(1, std::min(fit.height, outputHeight));
    fit.x = (outputWidth - fit.width) / 2;
    fit.y = (outputHeight - fit.height) / 2;
    return fit;
}

int LargestWholeFactor(int areaWidth, int areaHeight, int pictureWidth, int pictureHeight) {
    if (pictureWidth <= 0 || pictureHeight <= 0) return 1;
    return std::max(1, std::min(areaWidth / pictureWidth, areaHeight / pictureHeight));
}

CWindowSize OpeningWindowSize(int areaWidth, int areaHeight, int pictureWidth, int pictureHeight, int requestedFactor,
                              PictureScaling scaling) {
    CWindowSize size;
    const bool known = areaWidth > 0 && areaHeight > 0;
    const int fits = known ? LargestWholeFactor(areaWidth, areaHeight, pictureWidth, pictureHeight) : 1;
    // In an unknown area fits is 1, so only a request for 1 counts.
    const bool requested = requestedFactor >= 1 && requestedFactor <= fits;
    if (scaling == PictureScaling::Fit && known && !requested) {
        const CPictureFit fit = FitPicture(areaWidth, areaHeight, pictureWidth, pictureHeight, PictureScaling::Fit);
        size.width = fit.width;
        size.height = fit.height;
        size.factor = LargestWholeFactor(fit.width, fit.height, pictureWidth, pictureHeight);
        return size;
    }
    size.factor = requested ? requestedFactor : fits;
    size.width = pictureWidth * size.factor;
    size.height = pictureHeight * size.factor;
    return size;
}
