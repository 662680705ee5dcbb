// The overlays drawn over the play screen by state: the white fade after a stop, the cooked
// dish, the start picture, the game-over curtain, the all-clear screen and the title screen.
#include <algorithm>
#include <cstdio>
#include <string>

#include "board/scene_drawing.h"
#include "kit/kit.h"

namespace {
constexpr double kPi = 3.141592653589793;
const std::uint32_t kFinalScoreColour = CKit::Colour(255, 236, 170);

// Where the cooked dish stands (pixels right of the centre) and how it tips (radians).
struct CDishPose {
    int offset;
    float angle;
};

// The dish's pose by frames into StageClear: it slides in from the right, then swings to one
// side, to the other and back upright (each swing starts where the last one ended).
CDishPose DishMotion(std::int32_t f) {
    if (f < 30) return {(32 - f) * 10, 0.0f};
    double a = 0.0;
    if (f < 45)
        a = -(f - 30) * kPi / 90;
    else if (f < 75)
        a = (f - 45) * kPi / 90 - kPi / 6;
    else if (f < 90)
        a = kPi / 6 - (f - 75) * kPi / 90;
    return {0, static_cast<float>(a)};
}

void FillScreen(std::uint32_t colour, int opacity) {
    Kit().SetBlend(kBlendAlpha, opacity);
    Kit().DrawRect(0, 0, kScreenWidth, kScreenHeight, colour, true);
    Kit().SetBlend(kBlendNone, 0);
}

// Draws Shift-JIS text centred on x, its top at y (at x itself when the font cannot measure it).
void DrawCentred(int x, int y, std::uint32_t colour, int font, const std::string& text) {
    const int width = Kit().TextWidth(text, font);
    Kit().DrawText(width > 0 ? x - width / 2 : x, y, text, colour, font, 0);
}

// The game-over curtain has come down and lies still over the whole screen.
bool CurtainSettled(std::int32_t frameCount) {
    return frameCount > 60 && curtainBottom >= kScreenHeight && curtainSpeed == 0.0f;
}

// How the lost game went, under the game-over picture once the curtain has settled: the score
// and the stage reached, in Japanese and in English.
void DrawFinalScore(std::int32_t score, std::int32_t stage, int font) {
    char line[96];
    // "スコア %d ・ ステージ %d"
    std::snprintf(line, sizeof line, "\x83\x58\x83\x52\x83\x41 %d \x81\x45 \x83\x58\x83\x65\x81\x5B\x83\x57 %d", score,
                  stage);
    DrawCentred(320, 296, kFinalScoreColour, font, line);
    std::snprintf(line, sizeof line, "Score %d \x81\x45 Stage %d", score, stage);
    DrawCentred(320, 330, kFinalScoreColour, font, line);
}
// From the frame a click starts a new game, until it does: "クリックでもう一度遊ぶ" over "Click to
// play again", centred, from y down.
void DrawPlayAgainPrompt(int y, int font) {
    const std::uint32_t colour = CKit::Colour(255, 255, 255);
    DrawCentred(320, y, colour, font,
                "\x83\x4E\x83\x8A\x83\x62\x83\x4E\x82\xC5\x82\xE0\x82\xA4\x88\xEA\x93\x78\x97\x56\x82\xD4");
    DrawCentred(320, y + 30, colour, font, "Click to play again");
}
}  // namespace

void CGameMain::DrawOverlays() {
    CKit& kit = Kit();
    const std::uint32_t white = CKit::Colour(255, 255, 255);
    const std::uint32_t black = CKit::Colour(0, 0, 0);

    if ((state == StopPause || state == StageClear) && frameCount <= 5) FillScreen(white, (5 - frameCount) * 51);

    if (state == StageClear) {
        FillScreen(black, 150);
        const CDishPose dish = DishMotion(frameCount);
        const bool known = stageIndex >= 0 && stageIndex < kStages && dishOfStage[stageIndex] >= 0 &&
                           dishOfStage[stageIndex] < kDishes;
        if (known)
            kit.DrawImageRotated(320 + dish.offset, 200, 3.0, dish.angle, imgDish[dishOfStage[stageIndex]], true,
                                 false);
        kit.DrawImageRotated(320, 300, 1.0, std::min(frameCount, 30) * 2 * kPi / 15, imgNiceCooking, true, false);
    }

    if (state == StartPrompt) kit.DrawImageRotated(320, 240, 1.0, 0.0, imgStart, true, false);

    if (state == GameOver) {
        if (frameCount > 60) kit.DrawRect(0, 0, kScreenWidth, static_cast<int>(curtainBottom), black, true);
        if (frameCount > 120) kit.DrawImageRotated(320, 240, 1.0, 0.0, imgGameOver, true, false);
        if (CurtainSettled(frameCount)) DrawFinalScore(score, std::min(stageIndex + 1, kStages), font);
        if (frameCount > kGameOverPressFrames) DrawPlayAgainPrompt(384, font);  // under the final score
    }

    if (state == AllClear) {
        FillScreen(black, 150);
        kit.DrawImage(170, 190, imgScore, true);
        kit.DrawFormat(180, 230, CKit::Colour(255, 0, 0), font, "%d", score);
        kit.DrawImageRotated(320, 300, 1.0, std::min(frameCount, 60) * 2 * kPi / 15, imgCong, true, false);
        if (frameCount > kAllClearPressFrames) DrawPlayAgainPrompt(342, font);  // in the empty dialogue box
    }

    if (state == Title) {
        kit.DrawImage(0, 0, imgBackground, false);
        kit.DrawImageStretched(0, 0, 640, 200, imgTitle, true);
        DrawSpriteTile(SpriteAt(SpriteCook), (drawCounter % 60) / 30, 530, 350, 3.0, 0.0);
        scoreWindow.ShowBlank();
        scoreWindow.Update();
        // The five best scores, 32 pixels apart, on the panel.
        std::size_t i = 0;
        for (int y = 275; y < 435 && i < highScores.size(); y += 32, ++i)
            kit.DrawFormat(60, y, white, font, "%d", highScores[i]);
        kit.DrawImageRotated(125, 250, 1.0, 0.0, imgHighScore, true, false);
        kit.DrawImageRotated(320, 220, 1.0, 0.0, imgStart, true, false);
    }
}
