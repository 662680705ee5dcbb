// The runner's part of each frame through the recording kit: the pause in the background (and
// its waiting for events), the story skip, the shell keys and the player's settings handed to the
// kit and the scene and kept from the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "game/game_main.h"
#include "kit/recording/recording_kit.h"
#include "shell/frame_loop.h"
#include "shell/replay_file.h"
#include "test_support.h"

namespace {

// One frame's events with a single flag set. The kit is given them for one frame number, so the
// loss is told once and the runner must keep the pause through the frames after it.
CKitEvents FocusLost() {
    CKitEvents events;
    events.focusLost = true;
    return events;
}
CKitEvents FocusGained() {
    CKitEvents events;
    events.focusGained = true;
    return events;
}
// Takes a pointer to a member, so one helper serves all the bool keys of CKitEvents. It sets that
// flag alone: a test that needs anyKeyPressed along with another key has to set it itself.
CKitEvents Pressed(bool CKitEvents::*key) {
    CKitEvents events;
    events.*key = true;
    return events;
}

// Counts the calls recorded in exactly that frame, not up to it. A count of 1 for PauseAll at
// frame 4 says nothing of a repeat at frame 5.
int Count(const std::vector<CSoundCall>& calls, CSoundCall::Kind kind, int frame) {
    return static_cast<int>(std::count_if(
        calls.begin(), calls.end(), [&](const CSoundCall& call) { return call.kind == kind && call.frame == frame; }));
}

// A game in a scratch folder run by a runner on the recording kit, one Step per frame.
class ShellRunnerTest : public ::testing::Test {
protected:
    // The fixture's members are built by now, so the folder is filled before a test makes its
    // runner.
    void SetUp() override { test::PrepareGameDir(dir.path); }
    void Start(const CPlayerSettings& settings = CPlayerSettings()) {
        runner = std::make_unique<CGameRunner>(kit, nullptr, settings);
        // A failed ASSERT here leaves this helper, not the test that called it; the same goes for
        // StepTo.
        ASSERT_EQ(runner->Start(), 0);
    }
    // Steps up to and including frame `last` (frames count from 1, as the kit's scripts do).
    void StepTo(int last) {
        while (kit.Frame() <= last) ASSERT_TRUE(runner->Step());
    }
    // Valid once Start has made the runner and started its game, and again invalid after
    // runner.reset().
    CGameMain& Game() { return *runner->Game(); }

    // The order of the members matters: cwd is built from dir.path, and destruction runs
    // backwards, so the runner goes before the kit it refers to and cwd before the folder.
    test::CScratchDir dir;
    test::CWorkingDir cwd{dir.path};
    CRecordingKit kit;
    // Empty until Start, or until a test that must call something between building and starting
    // makes the runner itself.
    std::unique_ptr<CGameRunner> runner;
};

// Four things are told apart here: a press without the focus (6), the focus without a press (8),
// the press that resumes (9 to 11) and a new press for the game (13).
TEST_F(ShellRunnerTest, FocusLossPausesUntilAPressWithTheFocusBack) {
    Start();
    StepTo(3);
    ASSERT_EQ(Game().state, Title);
    // The baseline after three played frames. drawCounter is not a member of the fixture or the
    // runner, so the test compares differences from here.
    const std::int32_t drawn = drawCounter;
    kit.ScriptEvents(4, FocusLost());
    kit.PressMouseAt(6);  // without the focus: no resume
    kit.ScriptEvents(8, FocusGained());
    kit.HoldMouse(9, 11);  // the press that resumes, held on into the running game
    StepTo(4);
    EXPECT_TRUE(runner->Paused());
    EXPECT_EQ(Count(kit.sounds, CSoundCall::Kind::PauseAll, 4), 1) << "sound and music pause";
    // The paused frame is drawn over the last one, never cleared: the whole screen dimmed, a
    // darker band and the caption on it, the blend reset after each translucent rectangle.
    const std::vector<CDrawCall>& pauseFrame = kit.lastPresented;
    // Exactly three calls: a scene drawn again beneath the pause would add its own and fail here.
    ASSERT_EQ(pauseFrame.size(), 3u);
    EXPECT_EQ(pauseFrame[0].kind, CDrawCall::Kind::Rect);
    EXPECT_EQ(pauseFrame[0].blendMode, kBlendAlpha);
    EXPECT_EQ(pauseFrame[0].colour, CKit::Colour(0, 0, 0));
    EXPECT_EQ(pauseFrame[0].x2 - pauseFrame[0].x1, 640);
    EXPECT_EQ(pauseFrame[1].kind, CDrawCall::Kind::Rect);
    EXPECT_EQ(pauseFrame[1].blendMode, kBlendAlpha);
    // The band must start left of the caption, and its bottom edge must lie below the caption's
    // top. The exact sizes are left free.
    EXPECT_LT(pauseFrame[1].x1, pauseFrame[2].x1) << "the band surrounds the caption";
    EXPECT_GT(pauseFrame[1].y2, pauseFrame[2].y1);
    EXPECT_EQ(pauseFrame[2].kind, CDrawCall::Kind::Text);
    EXPECT_EQ(pauseFrame[2].blendMode, kBlendNone);
    // The space after \x5C ends the hex escape. Without it the "c" of "click" would be read as
    // another hex digit.
    EXPECT_EQ(pauseFrame[2].text, "Paused \x81\x5C click to continue");

    StepTo(8);
    EXPECT_TRUE(runner->Paused()) << "a press without the focus, or the focus alone, does not resume";
    EXPECT_TRUE(kit.lastPresented.empty()) << "the paused frame stays as it was";
    StepTo(9);
    EXPECT_FALSE(runner->Paused());
    EXPECT_EQ(Count(kit.sounds, CSoundCall::Kind::ResumeAll, 9), 1);
    EXPECT_EQ(drawCounter, drawn) << "no scene frame ran while paused";
    // Frames() counts played scene frames, not the kit's frames: still 3 although the kit has run
    // nine.
    EXPECT_EQ(runner->Frames(), 3);
    StepTo(12);
    EXPECT_EQ(Game().state, Title) << "the press that resumed is not a click in the game";
    // Frames 10, 11 and 12 were played. Frame 9, whose click resumed the game, played none, unlike
    // a resume by the pause key.
    EXPECT_EQ(drawCounter, drawn + 3);
    kit.PressMouseAt(13);
    StepTo(13);
    EXPECT_EQ(Game().state, Story) << "the next press is";
}

// Counts waits and presents against each other: a paused frame does one or the other, and the
// numbers below follow from which frames had something to show.
TEST_F(ShellRunnerTest, PausedGameWaitsForEventsAndPresentsOnlyWhenTheWindowNeedsIt) {
    // On a kit that waits (a window's), each wait stands for a frame of the kit's scripts.
    kit.waitsForEvents = true;
    Start();
    StepTo(3);
    ASSERT_EQ(kit.waits, 0) << "a running game never waits";
    const std::int32_t drawn = drawCounter;
    CKitEvents exposed;
    exposed.redrawNeeded = true;
    kit.ScriptEvents(4, FocusLost());
    kit.ScriptEvents(8, exposed);
    kit.ScriptEvents(10, FocusGained());
    kit.PressMouseAt(12);
    StepTo(4);
    ASSERT_TRUE(runner->Paused());
    EXPECT_EQ(kit.lastPresented.size(), 3u) << "the dimmed frame and its caption, presented as the pause starts";
    EXPECT_EQ(kit.lastPresented.back().text, "Paused \x81\x5C click to continue");
    StepTo(7);
    // Three played frames and frame 4, which drew the pause. Frames 5 to 7 waited and presented
    // nothing.
    EXPECT_EQ(kit.presentedFrames, 4);
    EXPECT_EQ(kit.waits, 3) << "nothing to show: the paused frames wait";
    EXPECT_GT(kit.lastWaitMs, 0);
    EXPECT_LE(kit.lastWaitMs, 250) << "a bounded wait, so that a quit the window does not wake is seen soon";
    StepTo(8);
    EXPECT_EQ(kit.presentedFrames, 5) << "the exposed window shows the paused frame again";
    EXPECT_TRUE(kit.lastPresented.empty()) << "as it was, not drawn again";
    StepTo(11);
    // Three waits before the exposure (5, 6, 7) and three after it (9, 10, 11). The focus coming
    // back at 10 neither resumes nor presents.
    EXPECT_EQ(kit.waits, 6) << "the focus back alone does not resume";
    StepTo(12);
    EXPECT_FALSE(runner->Paused());
    EXPECT_EQ(drawCounter, drawn) << "no scene frame ran while paused";
    StepTo(15);
    EXPECT_EQ(kit.waits, 6) << "the resumed game presents every frame";
    // Frames 13 to 15. The press at 12 ended the pause without playing a frame.
    EXPECT_EQ(drawCounter, drawn + 3);

    kit.ScriptEvents(16, FocusLost());
    kit.ScriptEvents(20, Pressed(&CKitEvents::quitPressed));
    StepTo(19);
    ASSERT_TRUE(runner->Paused());
    // Frame 20 is stepped by hand because StepTo asserts that Step returns true, and here the quit
    // must make it false.
    EXPECT_FALSE(runner->Step()) << "Ctrl+Q ends a paused game too";
}

// A pause normally goes over the last played frame. At frame 1 there is none yet, so the scene has
// to run once before the pause is drawn.
TEST_F(ShellRunnerTest, AGamePausedBeforeItsFirstFrameDimsThatFrame) {
    // The window opened in the background: the first frame runs, then the pause goes over it.
    kit.ScriptEvents(1, FocusLost());
    Start();
    ASSERT_TRUE(runner->Step());
    EXPECT_TRUE(runner->Paused());
    EXPECT_EQ(runner->Frames(), 1);
    // An absolute count, not a difference as in the other tests, so it needs drawCounter to be 0
    // when the game starts.
    EXPECT_EQ(drawCounter, 1) << "the scene drew its first frame";
    ASSERT_FALSE(kit.lastPresented.empty());
    EXPECT_EQ(kit.lastPresented.back().text, "Paused \x81\x5C click to continue");
    ASSERT_TRUE(runner->Step());
    EXPECT_EQ(runner->Frames(), 1) << "and no more";
}

// Played frames may go unshown, but a held screen has to be presented until one gets through,
// since no later frame would replace it.
TEST_F(ShellRunnerTest, HeldScreensReachTheWindowWhenTheGameRunsBehind) {
    // A kit that leaves every played frame unshown, as one running behind its display skips the
    // frames no refresh will show: the pause and a watched replay's end must still be seen.
    kit.waitsForEvents = true;
    kit.presentsLate = true;
    CReplayRecord record;
    record.seed = 3;
    record.frames = 12;
    CKitEvents exposed;
    exposed.redrawNeeded = true;
    kit.ScriptEvents(4, Pressed(&CKitEvents::pausePressed));
    kit.ScriptEvents(8, exposed);
    kit.ScriptEvents(9, Pressed(&CKitEvents::pausePressed));
    runner = std::make_unique<CGameRunner>(kit);
    // Watch comes between building the runner and starting it, so the fixture's Start, which does
    // both at once, cannot be used here.
    runner->Watch(record);
    ASSERT_EQ(runner->Start(), 0);
    StepTo(3);
    EXPECT_TRUE(kit.lastPresented.empty()) << "no played frame was shown";
    StepTo(5);
    ASSERT_TRUE(runner->Paused());
    ASSERT_FALSE(kit.lastPresented.empty());
    EXPECT_EQ(kit.lastPresented.back().text, "Paused \x81\x5C click to continue") << "shown within a frame";
    // Presented less unshown gives the frames that reached the window. From here to frame 8 that
    // may grow by one, for the exposure, so the pause is not presented over and over once it has
    // been seen.
    const int shown = kit.presentedFrames - kit.unshownFrames;
    StepTo(8);
    EXPECT_EQ(kit.presentedFrames - kit.unshownFrames, shown + 1) << "shown again once exposed";
    StepTo(9);
    EXPECT_FALSE(runner->Paused());
    while (runner->Frames() < record.frames) ASSERT_TRUE(runner->Step());
    // The loop stops when the record's 12 frames have been played. The step after that must hold
    // the closing screen instead of going on.
    ASSERT_TRUE(runner->Step());
    ASSERT_TRUE(runner->Paused());
    ASSERT_FALSE(kit.lastPresented.empty());
    EXPECT_EQ(kit.lastPresented.back().text, "Replay over \x81\x5C click to close");
}

// Finds the text as a part of any call's text, so a piece of a longer line is enough. It is false
// for a frame without calls, so an expected false also passes when nothing was drawn.
bool Shows(const std::vector<CDrawCall>& calls, const std::string& text) {
    return std::any_of(calls.begin(), calls.end(),
                       [&](const CDrawCall& c) { return c.text.find(text) != std::string::npos; });
}

TEST_F(ShellRunnerTest, TheHelpKeyShowsTheHelpCardUntilAKeyOrAClick) {
    // The card opens at 4 and closes by a key at 8, then opens at 12 and closes by a click at 15.
    // The opening events carry anyKeyPressed as well, and that must not close the card in the same
    // frame.
    CKitEvents help = Pressed(&CKitEvents::helpPressed), anyKey = Pressed(&CKitEvents::anyKeyPressed);
    help.anyKeyPressed = true;  // the help key is a key too
    kit.ScriptEvents(4, help);
    kit.ScriptEvents(8, anyKey);
    kit.ScriptEvents(12, help);
    kit.PressMouseAt(15);
    Start();
    StepTo(3);
    const std::int32_t drawn = drawCounter;
    StepTo(4);
    ASSERT_TRUE(runner->Paused());
    ASSERT_TRUE(runner->ShowingHelp());
    EXPECT_TRUE(Shows(kit.lastPresented, "How to play"));
    EXPECT_TRUE(Shows(kit.lastPresented, "Stop on what the recipe needs, then on a stove to cook."));
    EXPECT_TRUE(Shows(kit.lastPresented, "skip the story"));
    EXPECT_TRUE(Shows(kit.lastPresented, "Click or press a key to close"));
    EXPECT_FALSE(Shows(kit.lastPresented, "Paused")) << "the card stands in for the caption";
    // Checks the left and right ends of each text on the card. The limits are symmetrical on a 640
    // wide screen: 36 from the left, and 640 - 36 = 604. A longer line of help text fails here.
    for (const CDrawCall& c : kit.lastPresented)
        if (c.kind == CDrawCall::Kind::Text) {
            EXPECT_GE(c.x1, 36) << c.text;
            EXPECT_LE(c.x1 + kit.TextWidth(c.text, c.font), 604) << "inside the card: " << c.text;
        }
    StepTo(7);
    EXPECT_TRUE(runner->ShowingHelp());
    StepTo(8);
    EXPECT_FALSE(runner->Paused()) << "any key closes it and the game goes on";
    // The key that closes the card lets frame 8 be played, hence one more than the baseline.
    EXPECT_EQ(drawCounter, drawn + 1) << "no scene frame ran while it was up but the closing one";
    StepTo(12);
    ASSERT_TRUE(runner->ShowingHelp());
    StepTo(15);
    EXPECT_FALSE(runner->Paused()) << "a click closes it too";
    EXPECT_EQ(Game().state, Title) << "the closing click is not the game's";
}

// The hint depends on more than the page number: the test later sets the page back to 0 by hand,
// and the hint must stay away.
TEST_F(ShellRunnerTest, TheFirstStoryPageSaysOnceThatTheStoryCanBeSkipped) {
    const std::string hint = "S or right click: skip the story";
    kit.PressMouseAt(3);   // the title: the story's first page
    kit.PressMouseAt(10);  // the next page
    Start();
    StepTo(2);
    EXPECT_FALSE(Shows(kit.lastPresented, hint)) << "not on the title";
    StepTo(4);
    ASSERT_EQ(Game().state, Story);
    EXPECT_TRUE(Shows(kit.lastPresented, hint));
    StepTo(12);
    // Pages count from 0, so 1 is the second page, reached by the press at frame 10.
    ASSERT_EQ(storyPage, 1);
    EXPECT_FALSE(Shows(kit.lastPresented, hint));
    // A later story's first page (the next game's) says nothing.
    storyPage = 0;
    StepTo(14);
    EXPECT_EQ(Game().state, Story);
    EXPECT_FALSE(Shows(kit.lastPresented, hint));
}

TEST_F(ShellRunnerTest, FullScreenKeepsTheSizeTheWindowHad) {
    // A kit whose WindowScale follows the window's size now: in full screen that is the screen's,
    // and the player's settings keep the window's size as it was before.
    kit.windowScale = 2;
    Start();
    // Events may be scripted after Start as long as their frame has not been stepped yet.
    kit.ScriptEvents(4, Pressed(&CKitEvents::fullScreenPressed));
    kit.ScriptEvents(7, Pressed(&CKitEvents::leaveFullScreenPressed));
    kit.ScriptEvents(9, Pressed(&CKitEvents::fullScreenPressed));
    // Each row sets the kit's answer, runs the frame and names the scale expected in the settings.
    // At frame 5 the kit says 1 in full screen, yet 3 is kept from frame 3; at frame 7 the window
    // is back and its 2 is taken at once.
    struct CStep {
        int frame;
        int kitScale;  // what the kit answers from this frame on
        bool fullScreen;
        int kept;  // the scale of the player's settings after the frame
    } const steps[] = {
        {2, 2, false, 2}, {3, 3, false, 3},  // the player made the window larger
        {4, 3, true, 3},  {5, 1, true, 3},  {6, 2, true, 3},
        {7, 2, false, 2}, {8, 3, false, 3},  // back in a window, its size as the kit sees it
        {9, 3, true, 3},  {10, 1, true, 3},
    };
    for (const CStep& step : steps) {
        // Set before the step, so the frame that switches to full screen already sees the new
        // answer. At frame 9 that is 3, the same as the window had at 8.
        kit.windowScale = step.kitScale;
        StepTo(step.frame);
        EXPECT_EQ(runner->Settings().fullScreen, step.fullScreen) << step.frame;
        EXPECT_EQ(runner->Settings().scale, step.kept) << step.frame;
    }
    // The kit still answers 1 from frame 10, so a scale read anew at the end would give 1 instead
    // of 3.
    kit.ScriptEvents(11, Pressed(&CKitEvents::quitPressed));
    EXPECT_FALSE(runner->Step());
    EXPECT_EQ(runner->Settings().scale, 3) << "quitting in full screen keeps the window's size";
}

TEST_F(ShellRunnerTest, PausingCanBeSwitchedOff) {
    CPlayerSettings settings;
    settings.pauseOnFocusLoss = false;
    Start(settings);
    kit.ScriptEvents(3, FocusLost());
    // The focus is never given back in this test. The press still counts as the game's click and
    // opens the story, since there was no pause to take it.
    kit.PressMouseAt(5);
    StepTo(5);
    EXPECT_FALSE(runner->Paused());
    EXPECT_EQ(Game().state, Story);
    EXPECT_EQ(Count(kit.sounds, CSoundCall::Kind::PauseAll, 3), 0);
}

TEST_F(ShellRunnerTest, ThePauseKeyPausesInEveryStateAndGoesOnWithoutAClick) {
    // Each state reached by clicks and a skip, then the pause key twice; focus-loss pausing off,
    // as --no-pause-on-focus-loss makes it: the player's own pause works all the same.
    const struct {
        // The presses and the skip bring the game to the wanted state by frame 7 at the latest,
        // before the pause at 10. For "play": title click at 3, skip at 5, start picture clicked
        // away at 7.
        const char* name;
        std::vector<int> presses;
        int skipAt;  // 0: no skip
        SceneState state;
    } cases[] = {
        {"title", {}, 0, Title},
        {"story", {3}, 0, Story},
        {"start picture", {3}, 5, StartPrompt},
        {"play", {3, 7}, 5, Spinning},
    };
    constexpr int kPauseAt = 10, kResumeAt = 14;
    for (const auto& c : cases) {
        // A kit of its own for each case, because scripted events and frame numbers belong to the
        // kit and count from 1.
        CRecordingKit caseKit;
        CPlayerSettings settings;
        settings.pauseOnFocusLoss = false;
        CGameRunner caseRunner(caseKit, nullptr, settings);
        ASSERT_EQ(caseRunner.Start(), 0) << c.name;
        for (int frame : c.presses) caseKit.PressMouseAt(frame);
        // 0 can mean "no skip" because frames count from 1.
        if (c.skipAt > 0) caseKit.ScriptEvents(c.skipAt, Pressed(&CKitEvents::skipPressed));
        caseKit.ScriptEvents(kPauseAt, Pressed(&CKitEvents::pausePressed));
        // The "story" case is the one that would show a skip leaking through, by ending in
        // StartPrompt; on the title and the start picture a skip changes nothing anyway.
        caseKit.ScriptEvents(12, Pressed(&CKitEvents::skipPressed));  // a paused game skips nothing
        caseKit.ScriptEvents(kResumeAt, Pressed(&CKitEvents::pausePressed));
        // An ASSERT inside the lambda returns from the lambda alone, so the case goes on to the
        // checks below after a failure.
        auto stepTo = [&](int last) {
            while (caseKit.Frame() <= last) ASSERT_TRUE(caseRunner.Step());
        };
        stepTo(kPauseAt - 1);
        ASSERT_EQ(caseRunner.Game()->state, c.state) << c.name;
        const int frames = caseRunner.Frames();
        const std::int32_t drawn = drawCounter;
        stepTo(kPauseAt);
        EXPECT_TRUE(caseRunner.Paused()) << c.name;
        EXPECT_EQ(Count(caseKit.sounds, CSoundCall::Kind::PauseAll, kPauseAt), 1) << c.name;
        EXPECT_EQ(caseKit.lastPresented.back().text, "Paused \x81\x5C click to continue") << c.name;
        stepTo(kResumeAt - 1);
        EXPECT_TRUE(caseRunner.Paused()) << c.name;
        EXPECT_EQ(caseRunner.Frames(), frames) << c.name << ": no scene frame while paused";
        EXPECT_EQ(drawCounter, drawn) << c.name;
        stepTo(kResumeAt);
        EXPECT_FALSE(caseRunner.Paused()) << c.name;
        EXPECT_EQ(Count(caseKit.sounds, CSoundCall::Kind::ResumeAll, kResumeAt), 1) << c.name;
        // The key's own frame, 14, is played too. A click that resumes plays nothing in its frame,
        // because the game would take it for its own.
        EXPECT_EQ(caseRunner.Frames(), frames + 1) << c.name << ": the game goes on in the same frame";
        EXPECT_EQ(caseRunner.Game()->state, c.state) << c.name << ": neither the key nor the skip counted";
        caseRunner.Finish();
    }
}

TEST_F(ShellRunnerTest, SkipDuringTheStoryGoesToTheFirstStartPicture) {
    Start();
    kit.PressMouseAt(3);                                     // title to story
    // The order of these calls does not matter, the frame number does: this skip comes before the
    // title is clicked at 3.
    kit.ScriptEvents(2, Pressed(&CKitEvents::skipPressed));  // on the title: nothing
    kit.PressMouseAt(10);                                    // to the second page
    kit.ScriptEvents(20, Pressed(&CKitEvents::skipPressed));
    StepTo(19);
    ASSERT_EQ(Game().state, Story);
    ASSERT_EQ(storyPage, 1);
    StepTo(20);
    EXPECT_EQ(Game().state, StartPrompt);
    // The page goes back to 0, although the skip came on page 1.
    EXPECT_EQ(storyPage, 0);
    EXPECT_EQ(Game().messageWindow.currentEvent, CMessageWindow::kBlank);
    EXPECT_EQ(Game().frameCount, kStoryPages * kStoryPageFrames) << "as the last page leaves it";
    // Only the left button plays on.
    kit.ScriptEvents(22, Pressed(&CKitEvents::skipPressed));
    StepTo(23);
    EXPECT_EQ(Game().state, StartPrompt);
    kit.PressMouseAt(24);
    StepTo(24);
    EXPECT_EQ(Game().state, Spinning);
}

TEST_F(ShellRunnerTest, SkippingEndsTheStoryAsClickingThroughItDoes) {
    // Clicking through every page and skipping leave the scene the same.
    CRecordingKit otherKit;
    Start();
    kit.PressMouseAt(3);
    // A click on every other frame, 5, 7, 9 and so on, so the button is up between two clicks. The
    // last falls at 3 + 2 * kStoryPages, two frames before StepTo stops.
    for (int page = 0; page < kStoryPages; ++page) kit.PressMouseAt(5 + 2 * page);
    StepTo(5 + 2 * kStoryPages);
    ASSERT_EQ(Game().state, StartPrompt);
    // Copied now, because the game goes with its runner below and the second game works on the
    // same storyPage.
    const std::int32_t frameCount = Game().frameCount, page = storyPage, event = Game().messageWindow.currentEvent;

    runner.reset();
    CGameRunner skipper(otherKit);
    ASSERT_EQ(skipper.Start(), 0);
    otherKit.PressMouseAt(3);
    otherKit.ScriptEvents(5, Pressed(&CKitEvents::skipPressed));
    for (int frame = 1; frame <= 5; ++frame) ASSERT_TRUE(skipper.Step());
    EXPECT_EQ(skipper.Game()->state, StartPrompt);
    // The clicked game ran two more frames after its last click and this one none after the skip,
    // so the counts match only if frameCount stands still on the start picture.
    EXPECT_EQ(skipper.Game()->frameCount, frameCount);
    EXPECT_EQ(storyPage, page);
    EXPECT_EQ(skipper.Game()->messageWindow.currentEvent, event);
}

// Tells the two full screen keys apart: fullScreenPressed switches both ways (frames 6 and 7),
// while leaveFullScreenPressed at 5 finds a window and changes nothing.
TEST_F(ShellRunnerTest, ShellKeysSwitchFullScreenMuteAndQuit) {
    Start();
    EXPECT_TRUE(kit.IsWindowed());
    EXPECT_FALSE(kit.Muted());
    kit.ScriptEvents(2, Pressed(&CKitEvents::fullScreenPressed));
    kit.ScriptEvents(3, Pressed(&CKitEvents::mutePressed));
    kit.ScriptEvents(4, Pressed(&CKitEvents::leaveFullScreenPressed));
    kit.ScriptEvents(5, Pressed(&CKitEvents::leaveFullScreenPressed));  // already windowed
    kit.ScriptEvents(6, Pressed(&CKitEvents::fullScreenPressed));
    kit.ScriptEvents(7, Pressed(&CKitEvents::fullScreenPressed));
    kit.ScriptEvents(8, Pressed(&CKitEvents::mutePressed));
    struct CExpected {
        int frame;
        bool windowed, muted;
    } const expected[] = {{2, false, false}, {3, false, true}, {4, true, true}, {5, true, true},
                          {6, false, true},  {7, true, true},  {8, true, false}};
    for (const CExpected& e : expected) {
        StepTo(e.frame);
        EXPECT_EQ(kit.IsWindowed(), e.windowed) << e.frame;
        EXPECT_EQ(kit.Muted(), e.muted) << e.frame;
    }
    kit.ScriptEvents(9, Pressed(&CKitEvents::quitPressed));
    EXPECT_FALSE(runner->Step()) << "Ctrl+Q ends the run as closing the window does";
    // Frames 1 to 8 were presented. The frame with the quit, 9, was not.
    EXPECT_EQ(kit.presentedFrames, 8);
    // A run that has ended stays ended: stepping again still returns false.
    EXPECT_FALSE(runner->Step());
}

TEST_F(ShellRunnerTest, VolumeKeysAndMuteShowTheVolumesForTwoSecondsAndTheMuteMarkStays) {
    CPlayerSettings settings;
    settings.music = 9;
    settings.effects = 1;
    Start(settings);
    EXPECT_EQ(kit.MusicVolume(), 9) << "the settings reach the kit";
    EXPECT_EQ(kit.EffectsVolume(), 1);
    // What the last frame showed over the scene: the volumes' panel (its ground, and the labels
    // when the game has its font), the mute mark's ground.
    auto drew = [&](int x1, int y1, int x2, int y2) {
        // All four corners must match exactly, and outlines or opaque rectangles do not count, so
        // a change to the layout has to be made here too.
        return std::any_of(kit.lastPresented.begin(), kit.lastPresented.end(), [&](const CDrawCall& call) {
            return call.kind == CDrawCall::Kind::Rect && call.filled && call.blendMode == kBlendAlpha &&
                   call.x1 == x1 && call.y1 == y1 && call.x2 == x2 && call.y2 == y2;
        });
    };
    auto labels = [&] {
        return std::count_if(kit.lastPresented.begin(), kit.lastPresented.end(), [](const CDrawCall& call) {
            return call.kind == CDrawCall::Kind::Text && (call.text == "Music" || call.text == "Effects");
        });
    };
    const int fontWidth = kit.TextWidth("Effects", Game().font);
    ASSERT_GT(fontWidth, 0) << "the test's game has a font";
    // The panel ends at x 636 and grows to the left with the label's width. The fixed parts add up
    // to 169, so a label 56 wide puts the left edge at 636 - 225 = 411.
    const int panelLeft = 636 - (6 + 30 + 10 + fontWidth + 10 + 107 + 6);
    auto drewPanel = [&] { return drew(panelLeft, 4, 636, 72) && labels() == 2; };
    // A square of 30 in the corner the panel also covers, which is why the mark is expected only
    // once the panel has gone.
    auto drewMuteMark = [&] { return drew(606, 4, 636, 34); };
    // Both volumes change in one frame: music 9 + 3 = 12 is held at 10, effects 1 - 2 = -1 at 0.
    CKitEvents steps;
    steps.musicSteps = 3;     // over the top
    steps.effectsSteps = -2;  // under the bottom
    kit.ScriptEvents(2, steps);
    kit.ScriptEvents(200, Pressed(&CKitEvents::mutePressed));
    kit.ScriptEvents(400, Pressed(&CKitEvents::mutePressed));
    // The rows sit on the edges of the 120 frames the panel stays: shown from 2 to 121, gone at
    // 122. Muting at 200 shows it to 319 and the mark follows at 320; unmuting at 400 shows it to
    // 519 and leaves nothing at 520.
    const struct {
        int frame;
        bool showing, muteMark;
    } expected[] = {{1, false, false},  {2, true, false},   {121, true, false}, {122, false, false},
                    {200, true, false}, {319, true, false}, {320, false, true}, {399, false, true},
                    {400, true, false}, {519, true, false}, {520, false, false}};
    for (const auto& e : expected) {
        StepTo(e.frame);
        EXPECT_EQ(drewPanel(), e.showing) << e.frame;
        EXPECT_EQ(drewMuteMark(), e.muteMark) << e.frame;
    }
    EXPECT_EQ(kit.MusicVolume(), 10) << "clamped";
    EXPECT_EQ(kit.EffectsVolume(), 0) << "clamped";
    const CPlayerSettings now = runner->Settings();
    EXPECT_EQ(now.music, 10) << "kept as the player left it";
    EXPECT_EQ(now.effects, 0);
}

TEST_F(ShellRunnerTest, PlayerSettingsReachTheKitAndTheScene) {
    struct CCase {
        FlashMode flash;
        std::int32_t opacity;
    } const cases[] = {{FlashMode::Full, 255}, {FlashMode::Soft, 85}, {FlashMode::Off, 0}};
    // The folders come first, since copy_file does not make them. Both calls stay outside the loop
    // because copy_file throws when the target already exists.
    std::filesystem::create_directories(dir.File("file/gra"));
    std::filesystem::copy_file(test::SourcePath("file/gra/chara.png"), dir.File("file/gra/chara.png"));
    for (const CCase& c : cases) {
        CRecordingKit fresh;
        CPlayerSettings settings;
        settings.fullScreen = true;
        settings.scale = 3;
        settings.muted = true;
        settings.flash = c.flash;
        // The settings ask for 3 and the kit answers 2. The request must reach the kit unchanged,
        // while Settings() gives back the kit's answer, even though this game starts in full
        // screen.
        fresh.windowScale = 2;  // the factor the kit will open the window at
        CGameRunner other(fresh, nullptr, settings);
        ASSERT_EQ(other.Start(), 0);
        EXPECT_FALSE(fresh.windowed);
        EXPECT_EQ(fresh.requestedScale, 3);
        EXPECT_TRUE(fresh.Muted());
        EXPECT_EQ(other.Game()->flashOpacity, c.opacity);
        EXPECT_EQ(fresh.iconPath, "file/gra/chara.png");
        EXPECT_EQ(other.Settings().scale, 2) << "the window's size as the kit plans it";
        EXPECT_TRUE(other.Settings().fullScreen);
    }
}

}  // namespace
