// The content checker's look at the asset catalogue: each picture read and decoded by the kit as
// loading does, its size against its tiles and the layouts; each sound loaded by the kit and, for
// MP3 files, walked frame by frame to the end.
#include <string>
#include <vector>

#include "game/game_object.h"
#include "kit/files.h"
#include "kit/kit.h"
#include "kit/picture_file.h"
#include "shell/asset_catalogue.h"
#include "tools/check/content_check.h"
#include "tools/check/mp3_frames.h"

namespace {

std::string Size(int width, int height) { return std::to_string(width) + " x " + std::to_string(height); }

// What to do about a picture or sound the kit refused.
std::string Remedy(const CAsset& asset, LoadFailure failure) {
    const bool picture = asset.kind == AssetKind::Sprite || asset.kind == AssetKind::Image;
    switch (failure) {
        case LoadFailure::NotFound: return "add the file (names are case-sensitive)";
        case LoadFailure::NotAPicture: return "save it as a PNG file";
        case LoadFailure::NotASound: return "save it as an MP3, OGG or WAV file";
        case LoadFailure::TooLarge:
            return picture ? "keep it under " + std::to_string(kMaxPictureSide) + " pixels a side"
                           : "make it shorter or at a lower bit rate";
        case LoadFailure::TooSmall:
        case LoadFailure::None: break;
    }
    return "";
}

// Reports a load the kit refused, with what the game then does.
void ReportRefused(CCheckReport& report, const CAsset& asset, LoadFailure failure) {
    const bool picture = asset.kind == AssetKind::Sprite || asset.kind == AssetKind::Image;
    std::string text = LoadFailureText(failure);
    text += picture ? ": the game draws nothing in its place" : ": the game plays nothing in its place";
    const std::string remedy = Remedy(asset, failure);
    report.Error(asset.path, 0, remedy.empty() ? text : text + "; " + remedy);
}

void CheckPicture(CCheckReport& report, const CAsset& asset) {
    CKit& kit = Kit();
    std::vector<std::uint8_t> bytes;
    int width = 0, height = 0;
    const LoadFailure read = ReadPictureFile(kit.Files(), asset.path, bytes, &width, &height);
    if (read != LoadFailure::None) {
        ReportRefused(report, asset, read);
        return;
    }
    const CLayoutSize layout = LayoutSize(asset);
    // Decoded by the kit exactly as loading does it.
    int handles[CSprite::kSlots];
    const int handle = asset.kind == AssetKind::Sprite && asset.tiles > 0
                           ? kit.LoadTiledImage(asset.path, asset.tiles, asset.tiles, 1, kTileSize, kTileSize, handles)
                           : kit.LoadImage(asset.path);
    if (handle == -1 && kit.LastLoadFailure() != LoadFailure::TooSmall) {
        ReportRefused(report, asset, kit.LastLoadFailure());
        return;
    }
    const std::string size = Size(width, height);
    if (asset.kind == AssetKind::Sprite && (width < layout.width || height < layout.height)) {
        const std::string need = asset.tiles > 0 ? "its " + std::to_string(asset.tiles) + " tiles of " +
                                                       Size(kTileSize, kTileSize) + " need "
                                                 : "the square it fills is ";
        report.Error(asset.path, 0,
                     std::string(asset.tiles > 0 ? "too small for its tiles: " : "too small: ") + size + ", " + need +
                         Size(layout.width, layout.height) + (handle == -1 ? ", so the game draws nothing" : "") +
                         "; draw it at " + Size(layout.width, layout.height));
        return;
    }
    if (layout.width == 0) return;
    const bool fits = layout.atMost ? width <= layout.width && height <= layout.height
                                    : width == layout.width && height == layout.height;
    if (!fits)
        report.Warning(asset.path, 0,
                       size + ", the layouts assume " + (layout.atMost ? "at most " : "") +
                           Size(layout.width, layout.height) + "; it is drawn at its own size all the same");
}

void CheckSound(CCheckReport& report, const CAsset& asset) {
    CKit& kit = Kit();
    // Loaded by the kit as loading does it: with the dummy audio driver the mixer still decodes.
    const int handle = kit.LoadSound(asset.path, asset.buffers);
    if (handle == -1) {
        ReportRefused(report, asset, kit.LastLoadFailure());
        return;
    }
    std::vector<std::uint8_t> bytes;
    if (!kit.Files().ReadAll(asset.path, bytes)) return;
    const std::string cut = Mp3CutShort(bytes);
    if (!cut.empty())
        report.Error(asset.path, 0, cut + ": the game plays it only up to where it ends; copy or remake the file");
}

}  // namespace

void CheckCatalogue(CCheckReport& report) {
    for (const CAsset& asset : AssetCatalogue()) {
        if (asset.kind == AssetKind::Sprite || asset.kind == AssetKind::Image)
            CheckPicture(report, asset);
        else
            CheckSound(report, asset);
    }
}
