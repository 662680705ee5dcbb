// Loading at start-up: the dialogue scripts, the font, the stage table, the high scores, the
// pictures, the sounds and the music, which starts at once.
#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

#include "content/stage_table.h"
#include "game/game_main.h"
#include "kit/kit.h"

namespace {
constexpr const char* kFontFile = "file/font/font.ttf";
// The face the game's numbers are drawn in: "メイリオ" in Shift-JIS.
const std::string kFaceName = "\x83\x81\x83\x43\x83\x8A\x83\x49";
// "フォント読込失敗" (font loading failed) in Shift-JIS.
const std::string kFontFailed = "\x83\x74\x83\x48\x83\x93\x83\x67\x93\xC7\x8D\x9E\x8E\xB8\x94\x73";

// Reads a whole file through the kit's file layer; false when it cannot.
bool ReadThroughKit(const char* path, std::vector<char>& bytes) {
    CFileLayer& files = Kit().files;
    const std::int64_t size = files.Size(path);
    if (size <= 0 || size > INT_MAX) return false;
    const int handle = files.Open(path);
    if (handle == 0) return false;
    bytes.resize(static_cast<std::size_t>(size));
    const std::int64_t read = files.Read(bytes.data(), size, handle);
    files.Close(handle);
    return read == size;
}

CSprite* NewSprite(const char* path) {
    auto* sprite = new CSprite;
    sprite->handles[0] = Kit().LoadImage(path);
    return sprite;
}

CSprite* NewTiledSprite(const char* path, int tiles) {
    auto* sprite = new CSprite;
    Kit().LoadTiledImage(path, tiles, tiles, 1, 64, 64, sprite->handles);
    return sprite;
}

std::string WorkingDirectory() {
    char buffer[4096];
    return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string(".");
}
}  // namespace

CGameMain::~CGameMain() {
    for (CSprite* sprite : sprites) delete sprite;
}

bool CGameMain::Load() {
    CKit& kit = Kit();
    messageWindow.Load("file/mes.txt", kScreenWidth, kScreenHeight);
    scoreWindow.Load("", 100, 100);
    scoreWindow.messageBox.x = 50;
    scoreWindow.messageBox.y = 250;
    scoreWindow.messageBox.width = 150;
    scoreWindow.messageBox.height = 200;

    // The font file is registered for this process; the font then asks for its face by name.
    std::vector<char> fontBytes;
    if (!ReadThroughKit(kFontFile, fontBytes) || kit.RegisterFontMemory(fontBytes.data(), fontBytes.size()) == 0) {
        kit.ShowMessageBox(kFontFailed, "");
        return false;
    }
    font = kit.CreateFont(kFaceName, 24, 2, kFontEdge | kFontAntialias, 0, -1, false);
    kit.SetDefaultFontFace(kFaceName);

    LoadStages();
    const std::string problem = CheckStageTable(stages, stageLines);
    if (!problem.empty()) {
        kit.ShowMessageBox(problem, "");
        return false;
    }

    if (!ReadScoreFile()) {
        kit.ShowMessageBox("score.dat can be neither read nor created in " + WorkingDirectory(), "");
        return false;
    }

    for (const char* path : {"file/gra/cook.png", "file/gra/mugi.png", "file/gra/satou.png", "file/gra/milk.png",
                             "file/gra/egg.png", "file/gra/choco.png"})
        sprites.push_back(NewSprite(path));
    sprites.push_back(NewTiledSprite("file/gra/effect1.png", 5));
    sprites.push_back(NewTiledSprite("file/gra/chara.png", 2));

    imgGoCooking = kit.LoadImage("file/gra/gocooking.png");
    imgMiss = kit.LoadImage("file/gra/miss.png");
    imgBad = kit.LoadImage("file/gra/bad.png");
    imgGreat = kit.LoadImage("file/gra/great.png");
    imgNiceCooking = kit.LoadImage("file/gra/nicecooking.png");
    imgStart = kit.LoadImage("file/gra/start.png");
    imgTrashCan = kit.LoadImage("file/gra/gomibako.png");
    imgScore = kit.LoadImage("file/gra/score.png");
    imgGameOver = kit.LoadImage("file/gra/gameover.png");
    imgCong = kit.LoadImage("file/gra/cong.png");
    imgBackground = kit.LoadImage("file/gra/haikei.png");
    imgHighScore = kit.LoadImage("file/gra/highscore.png");
    imgTitle = kit.LoadImage("file/gra/title.png");

    seCorrect = kit.LoadSound("file/se/basi.mp3", 3);
    seWrong = kit.LoadSound("file/se/goro.mp3", 3);
    seDishShown = kit.LoadSound("file/se/syaran.mp3", 3);
    sePi = kit.LoadSound("file/se/pi.mp3", 3);
    seCooked = kit.LoadSound("file/se/tin.mp3", 3);
    seTick = kit.LoadSound("file/se/bi.mp3", 3);
    kit.SetSoundVolume(10, seTick);

    const char* dishes[5] = {"file/gra/pann.png", "file/gra/kukki.png", "file/gra/hottoke.png", "file/gra/cake.png",
                             "file/gra/purinn.png"};
    for (int i = 0; i < 5; ++i) imgDish[i] = kit.LoadImage(dishes[i]);

    bgm = kit.LoadSound("file/bgm/bgm1.mp3", 3);
    kit.SetSoundVolume(10, bgm);
    kit.PlaySound(bgm, kPlayLoop, true);
    return true;
}
