// The shipped content: the stage table can be played and won, the script has every event the
// game shows and its rows fit the dialogue box, and every picture in the catalogue loads.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/stage_table.h"
#include "game/game_main.h"
#include "content/rules.h"
#include "shell/asset_catalogue.h"
#include "content/text_file.h"
#include "dialogue/message_layout.h"
#include "kit/make_kit.h"
#include "kit/files.h"
#include "kit/recording/recording_kit.h"
#include "test_support.h"

namespace {

// GoogleTest builds a new fixture for each test, so handles and recorded state do not carry over
// from one test to another.
class ShippedContentTest : public ::testing::Test {
protected:
    void SetUp() override { kit.Start(); }
    test::CInstalledKit installed;
    // Refers into `installed` and must stay declared after it, since members are initialised in
    // the order of declaration.
    CRecordingKit& kit = installed.kit;
};

TEST_F(ShippedContentTest, StageTablePassesTheCheckAndEveryStageCanBeWon) {
    CGameMain game;
    game.LoadStages(test::SourcePath("file/stage.csv"));
    // The check returns its complaint as text, so an empty string means the table passed and a
    // failure prints the reason.
    EXPECT_EQ(CheckStageTable(game.stages, game.stageLines), "");
    // Stops the test here if the table is short, because the loop below indexes the first ten
    // stages without a further check. More stages are allowed but not looked at.
    ASSERT_GE(game.stages.size(), 10u);
    for (std::size_t s = 0; s < 10; ++s) {
        const CGameMain::CStage& stage = game.stages[s];
        EXPECT_FALSE(stage.recipe.empty()) << "stage " << s;
        EXPECT_LE(stage.recipe.size(), 4u) << "stage " << s << ": the recipe box shows four";
        // Counts the squares of one kind on this stage's ring; kind 0 is the cooking spot, the
        // others are ingredients.
        auto squares = [&stage](std::int32_t kind) {
            return std::count_if(stage.panels.begin(), stage.panels.end(),
                                 [kind](const CGameMain::CPanel& p) { return p.kind == kind; });
        };
        // One spot alone: a stop on it before the recipe is complete would end the stage's hope.
        EXPECT_GE(squares(0), 2) << "stage " << s << " needs two cooking spots";
        // A recipe of 1, 1, 4 needs at least two squares of kind 1 and one of kind 4. A repeated
        // kind is simply checked again with the same result.
        for (std::int32_t kind : stage.recipe)
            EXPECT_GE(squares(kind), std::count(stage.recipe.begin(), stage.recipe.end(), kind))
                << "stage " << s << " lacks squares of kind " << kind;
    }
}

TEST_F(ShippedContentTest, PicturesOfTheCatalogueLoadWithTheirSizes) {
    struct Case {
        const char* path;
        int width, height;  // 0: any
    } cases[] = {
        {"file/gra/cook.png", 64, 64},      {"file/gra/mugi.png", 64, 64},   {"file/gra/satou.png", 64, 64},
        {"file/gra/milk.png", 64, 64},      {"file/gra/egg.png", 64, 64},    {"file/gra/choco.png", 64, 64},
        {"file/gra/effect1.png", 320, 64},  {"file/gra/chara.png", 128, 64}, {"file/gra/haikei.png", 640, 480},
        {"file/gra/pann.png", 64, 64},      {"file/gra/kukki.png", 64, 64},  {"file/gra/hottoke.png", 64, 64},
        {"file/gra/cake.png", 64, 64},      {"file/gra/purinn.png", 64, 64}, {"file/gra/gocooking.png", 0, 0},
        {"file/gra/miss.png", 0, 0},        {"file/gra/bad.png", 0, 0},      {"file/gra/great.png", 0, 0},
        {"file/gra/nicecooking.png", 0, 0}, {"file/gra/start.png", 0, 0},    {"file/gra/gomibako.png", 0, 0},
        {"file/gra/score.png", 0, 0},       {"file/gra/gameover.png", 0, 0}, {"file/gra/cong.png", 0, 0},
        {"file/gra/highscore.png", 0, 0},   {"file/gra/title.png", 0, 0},
    };
    for (const Case& c : cases) {
        const int handle = kit.LoadImage(test::SourcePath(c.path));
        // Ends the test on a negative handle, as there would be no picture to measure.
        ASSERT_GE(handle, 0) << c.path;
        int w = 0, h = 0;
        kit.ImageSize(handle, &w, &h);
        // A width of 0 switches off both comparisons, so such a picture only has to load.
        if (c.width) {
            EXPECT_EQ(w, c.width) << c.path;
            EXPECT_EQ(h, c.height) << c.path;
        }
    }
    int w = 0, h = 0;
    // This picture has no fixed size in the table above, only upper limits, so it is measured
    // separately.
    ASSERT_EQ(kit.ImageSize(kit.LoadImage(test::SourcePath("file/gra/gocooking.png")), &w, &h), 0);
    EXPECT_LE(w, 280) << "the banner fits the recipe box";
    EXPECT_LE(h, 54);
    // Sounds and the font are not decoded here; each only has to be present and not empty.
    for (const char* sound : {"file/se/basi.mp3", "file/se/goro.mp3", "file/se/syaran.mp3", "file/se/pi.mp3",
                              "file/se/tin.mp3", "file/se/bi.mp3", "file/bgm/bgm1.mp3", "file/font/font.ttf"})
        EXPECT_GT(kit.Files().Size(test::SourcePath(sound)), 0) << sound;
}

// The first message of each stage names the stage, its dish and every ingredient of its recipe
// (an ingredient needed twice as "two"), in its Japanese rows and again in its English rows.
TEST(ShippedScriptTest, EachStagesFirstMessageNamesTheStageItsDishAndIngredients) {
    // Declared first so that it outlives the window and the game, which are destroyed in reverse
    // order.
    test::CInstalledKit installed;
    CMessageWindow window;
    window.Load(test::SourcePath("file/mes.txt"), 640, 480);
    ASSERT_GE(window.events.size(), static_cast<std::size_t>(kScriptEvents));
    CGameMain game;
    game.LoadStages(test::SourcePath("file/stage.csv"));
    ASSERT_GE(game.stages.size(), static_cast<std::size_t>(kStages));
    game.Init();  // the dish of each stage
    // Japanese (Shift-JIS) and English names: dishes by dish, ingredients by kind.
    const std::pair<std::string, std::string> dishNames[kDishes] = {
        {"\x83\x70\x83\x93", "bread"},                                     // パン
        {"\x83\x4E\x83\x62\x83\x4C\x81\x5B", "cookies"},                   // クッキー
        {"\x83\x7A\x83\x62\x83\x67\x83\x50\x81\x5B\x83\x4C", "hotcakes"},  // ホットケーキ
        {"\x83\x50\x81\x5B\x83\x4C", "cake"},                              // ケーキ
        {"\x83\x76\x83\x8A\x83\x93", "pudding"},                           // プリン
    };
    // Indexed directly by kind. Entry 0 is a filler, because kind 0 is the cooking spot and not an
    // ingredient.
    const std::pair<std::string, std::string> ingredientNames[kLastIngredient + 1] = {
        {"", ""},
        {"\x8F\xAC\x94\x9E\x95\xB2", "flour"},      // 小麦粉
        {"\x8D\xBB\x93\x9C", "sugar"},              // 砂糖
        {"\x83\x7E\x83\x8B\x83\x4E", "milk"},       // ミルク
        {"\x97\x91", "egg"},                        // 卵
        {"\x83\x60\x83\x87\x83\x52", "chocolate"},  // チョコ
    };
    const std::string two = "\x93\xF1\x82\xC2";                         // 二つ
    const std::string ga = "\x82\xAA";                                  // が, as in 卵が二つ
    const std::string stageWord = "\x83\x58\x83\x65\x81\x5B\x83\x57 ";  // "ステージ "
    for (int s = 0; s < kStages; ++s) {
        // Stages count from 0 here but from 1 in the text, so the event for s = 0 must speak of
        // stage 1.
        const CEvent& event = window.events[static_cast<std::size_t>(kFirstStageEvent + s)];
        ASSERT_FALSE(event.messages.empty()) << "stage " << s;
        const std::vector<std::string>& rows = event.messages[0].rows;
        // The Japanese rows come first, then the English ones (plain ASCII).
        auto ascii = [](const std::string& row) {
            // The cast matters: where char is signed, bytes from 0x80 up are negative and would
            // pass as ASCII. An empty row counts as ASCII too.
            return std::all_of(row.begin(), row.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        };
        const auto firstEnglish = std::find_if(rows.begin(), rows.end(), ascii);
        // These two checks cover rows that are all English, all Japanese or absent. They also make
        // it valid to use `rows.front()` and to dereference `firstEnglish` further down.
        ASSERT_NE(firstEnglish, rows.begin()) << "stage " << s << ": no Japanese row";
        ASSERT_NE(firstEnglish, rows.end()) << "stage " << s << ": no English row";
        std::string japanese, english;
        // The space after each row keeps words apart and lets an English phrase run over a row
        // break: "two" at the end of one row and "eggs" at the start of the next still read "two
        // eggs". Everything from the first ASCII row on is taken as English.
        for (auto row = rows.begin(); row != rows.end(); ++row) (row < firstEnglish ? japanese : english) += *row + " ";
        // The names to look for are in lower case, so capitals in the script must not matter. The
        // "Stage" heading is compared with the untouched row instead.
        std::transform(english.begin(), english.end(), english.begin(), [](char c) { return std::tolower(c); });
        // Searching backwards from position 0 can only match at the very start, so this is a
        // "starts with" test. The space after the number, like the colon in the English row, keeps
        // "1" from matching the heading of stage 10.
        EXPECT_EQ(rows.front().rfind(stageWord + std::to_string(s + 1) + " ", 0), 0u) << "stage " << s;
        EXPECT_EQ(firstEnglish->rfind("Stage " + std::to_string(s + 1) + ":", 0), 0u) << "stage " << s;

        const auto& dish = dishNames[game.dishOfStage[s]];
        EXPECT_NE(japanese.find(dish.first), std::string::npos) << "stage " << s << " names its dish in Japanese";
        EXPECT_NE(english.find(dish.second), std::string::npos) << "stage " << s << " names its dish: " << english;
        const std::vector<std::int32_t>& recipe = game.stages[static_cast<std::size_t>(s)].recipe;
        for (std::int32_t kind : recipe) {
            const auto& name = ingredientNames[kind];
            EXPECT_NE(japanese.find(name.first), std::string::npos) << "stage " << s << ": " << name.second;
            EXPECT_NE(english.find(name.second), std::string::npos) << "stage " << s << ": " << english;
            // A kind needed twice comes round twice in this loop and gets the same checks both
            // times.
            if (std::count(recipe.begin(), recipe.end(), kind) == 2) {
                // Japanese may put the number straight after the name or with the particle between
                // them; either wording is accepted.
                EXPECT_TRUE(japanese.find(name.first + two) != std::string::npos ||
                            japanese.find(name.first + ga + two) != std::string::npos)
                    << "stage " << s << ": two " << name.second;
                // Only the start of the word has to match, so "two egg" also accepts "two eggs".
                EXPECT_NE(english.find("two " + name.second), std::string::npos) << "stage " << s << ": " << english;
            }
        }
    }
}

TEST(ShippedContentDocsTest, ListEveryAssetOfTheCatalogueWithItsSize) {
    const std::string docs = test::ReadFile(test::SourcePath("docs/content.md"));
    for (const CAsset& asset : AssetCatalogue()) {
        // The backticks and bars make the whole table cell match, so a path that is merely part of
        // a longer one is not mistaken for it.
        const std::size_t row = docs.find("| `" + std::string(asset.path) + "` |");
        ASSERT_NE(row, std::string::npos) << asset.path;
        // On a last line without a newline, find returns npos and the length becomes huge; substr
        // then cuts it at the end of the text.
        const std::string line = docs.substr(row, docs.find('\n', row) - row);
        const CLayoutSize size = LayoutSize(asset);
        // A width of 0 means the asset has no size to compare. Otherwise the cell must read like
        // "64 × 64", with "at most" in front where the size is a limit.
        if (size.width > 0) {
            const std::string shown = std::string(size.atMost ? "at most " : "") + std::to_string(size.width) +
                                      " \u00D7 " + std::to_string(size.height);
            EXPECT_NE(line.find("| " + shown + " |"), std::string::npos) << line;
        }
        if (asset.tiles > 0) {
            EXPECT_NE(line.find("| " + std::to_string(asset.tiles) + " |"), std::string::npos) << line;
        }
    }
}

#ifndef _WIN32  // measured with the system's Japanese face, which Windows' kit never uses
TEST(ShippedScriptTest, HasEveryEventAndItsRowsFitTheirBox) {
    // Measured for real: the window's font is the kit's default face, 22 pixels.
    std::unique_ptr<CHostKit> kit = MakeSdlKit();
    ASSERT_EQ(kit->Start(), 0);
    // Put in use before the window loads, because the window's font handle is later passed to this
    // same kit for measuring.
    const test::CKitInUse inUse(*kit);
    CMessageWindow window;
    window.Load(test::SourcePath("file/mes.txt"), 640, 480);
    // Events 0 to 10 come before the stages and 11 to 20 belong to the ten stages, which makes 21.
    ASSERT_GE(window.events.size(), 21u);
    for (std::size_t e = 0; e < window.events.size(); ++e) {
        const CEvent& event = window.events[e];
        ASSERT_FALSE(event.messages.empty()) << "event " << e;
        if (e >= 11) {
            EXPECT_GE(event.messages.size(), 2u) << "stage event " << e;
        }
        for (const CMessageData& message : event.messages) {
            // Box height and width are read through this below, so a message without a box ends
            // the test.
            ASSERT_TRUE(message.box) << "event " << e;
            EXPECT_LE(message.rows.size(), static_cast<std::size_t>(RowsInside(message.box->height))) << "event " << e;
            for (const std::string& row : message.rows) {
                const int width = kit->TextWidth(row, window.textFont);
                // Without this, a row that measured as zero or gave a negative error value would
                // slip under the upper limit in the next check.
                EXPECT_GT(width, 0) << "event " << e << ": " << row;
                EXPECT_LE(width, RowWidthInside(message.box->width)) << "event " << e << ": " << row;
            }
        }
    }
    kit->Shutdown();
}
#endif

}  // namespace
