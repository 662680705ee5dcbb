// The message window frame by frame through the recording kit: its three modes, stepping by
// key, by the scene and by time, and what it draws.
#include <gtest/gtest.h>

#include "game_harness.h"
#include "test_support.h"

namespace {

using Kind = CDrawCall::Kind;

// Runs a message window frame by frame against a recording kit and checks both its state and the
// draw calls it leaves. A test queues messages into events, starts one, then calls the frame
// helper, which presses a key if asked, updates the window, presents, and hands back what was
// drawn. One kit and one window serve a whole test, so frame numbers, key counts and the message
// timer carry over from call to call. Tests write fields such as the timer directly to reach a
// state that would take thousands of frames. One test needs no window and draws a box on its own.
class MessageWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        kit.Start();
        window.Load("", 640, 480);  // defaults and a font, no events
    }

    // Runs the window's Update in one frame, with the space bar down when space is set.
    const std::vector<CDrawCall>& Frame(bool space = false) {
        // Both ends of the range count, so the same frame twice means a press of one frame; it
        // must be set before Update reads the keys.
        if (space) kit.HoldKey(kKeySpace, kit.Frame(), kit.Frame());
        window.Update();
        kit.Present();
        // A reference to the kit's own list: read it before the next frame is presented.
        return kit.lastPresented;
    }
    // Adds empty events until the index exists, so events may be filled in any order; event must
    // be 0 or more.
    void AddMessage(int event, std::int32_t face, std::vector<std::string> rows) {
        while (static_cast<int>(window.events.size()) <= event) window.events.emplace_back();
        CMessageData message;
        message.face = face;
        message.rows = std::move(rows);
        message.box = &window.messageBox;
        window.events[static_cast<std::size_t>(event)].messages.push_back(std::move(message));
    }

    // Order matters: kit binds to a member of installed, and window, declared last, is destroyed
    // while the kit is still there.
    test::CInstalledKit installed;
    CRecordingKit& kit = installed.kit;
    CMessageWindow window;
};

TEST_F(MessageWindowTest, IdleWindowDrawsNothing) {
    EXPECT_TRUE(Frame().empty());
    for (int event : {0, -1}) {  // there is no event 0, and no event before it: the window stays idle
        window.StartEvent(event);
        EXPECT_EQ(window.currentEvent, CMessageWindow::kIdle);
        EXPECT_TRUE(Frame().empty());
    }
    EXPECT_EQ(window.messageTimer, 0) << "an idle window counts no time";
}

TEST_F(MessageWindowTest, TheDialogueBoxIsBlackWhateverItWasBefore) {
    window.messageBox.fillColour = CKit::Colour(255, 0, 0);
    window.PlaceAsDialogue();
    window.ShowBlank();
    const auto& calls = Frame();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].colour, CKit::Colour(0, 0, 0));
}

TEST_F(MessageWindowTest, AdvanceKeyIsAnyOfTheKeyCodesAndStepsOnlyBeforeTheTimedStepNears) {
    const struct {
        std::int32_t key, timer;
        bool steps;
    } cases[] = {{0, 0, true},    {255, 0, true},          {-1, 0, false},
                 {256, 0, false}, {kKeySpace, 9999, true}, {kKeySpace, 10000, false}};
    for (const auto& c : cases) {
        window.events.clear();
        AddMessage(0, -1, {"a"});
        AddMessage(0, -1, {"b"});
        window.inputMode = 0;
        window.advanceKey = c.key;
        window.StartEvent(0);
        window.messageTimer = c.timer;
        // With -1 configured the space bar is down as well and still nothing steps, so only the
        // configured code counts, and only within 0 to 255.
        for (int code : {0, 255, kKeySpace}) kit.HoldKey(code, kit.Frame(), kit.Frame());
        Frame();
        EXPECT_EQ(window.currentMessage, c.steps ? 1 : 0) << "key " << c.key << " at " << c.timer;
        // A step sets the timer to 0 and the same frame counts it to 1; without a step, 10000
        // becomes 10001.
        EXPECT_EQ(window.messageTimer, c.steps ? 1 : c.timer + 1) << "a step starts the timer afresh";
        // The key counts must fall back to 0, or the next case's press would pass for one long
        // hold.
        Frame();  // every key let go
    }
}

TEST_F(MessageWindowTest, AWindowLeftOnAMessageItLacksDrawsNothingAndGoesIdleAtItsStep) {
    AddMessage(0, -1, {"a"});
    AddMessage(0, -1, {"b"});
    window.inputMode = 0;
    for (int message : {-1, 2}) {  // no such message in event 0
        // Set by hand, since StartEvent begins at message 0; the event holds messages 0 and 1, so
        // -1 and 2 miss on either side.
        window.currentEvent = 0;
        window.currentMessage = message;
        EXPECT_TRUE(Frame().empty()) << message;
    }
    window.currentEvent = 3;  // no such event, as after the events were replaced
    window.currentMessage = 1;
    EXPECT_TRUE(Frame(true).empty());
    EXPECT_EQ(window.currentEvent, CMessageWindow::kIdle);
    EXPECT_EQ(window.currentMessage, 0);
}

TEST_F(MessageWindowTest, AKeyHeldForAgesCountsUpToAMillionFrames) {
    window.keys[kKeySpace] = 999999;
    kit.HoldKey(kKeySpace, kit.Frame(), kit.Frame() + 1);
    Frame();
    EXPECT_EQ(window.keys[kKeySpace], 1000000);
    Frame();
    EXPECT_EQ(window.keys[kKeySpace], 1000000) << "and stays there";
}

TEST(WindowBoxTest, OutlinesStepInwardAndStopAtTheMiddle) {
    test::CInstalledKit installed;
    const struct {
        int width, height, outlines;
    } cases[] = {{4, 100, 2}, {6, 100, 3}, {100, 4, 2}, {100, 6, 3}, {100, 100, 10}};
    // The outlines are limited by half the shorter side as well as by frameThickness: 6 x 100
    // gives 6 / 2 = 3, while 100 x 100 reaches the full 10.
    for (const auto& c : cases) {
        CWindowBox box;
        box.x = 10;
        box.y = 20;
        box.width = c.width;
        box.height = c.height;
        box.frameThickness = 10;
        installed.kit.drawn.clear();
        box.Draw();
        std::vector<CDrawCall> outlines;
        for (const CDrawCall& call : installed.kit.drawn)
            if (call.kind == Kind::Rect && !call.filled) outlines.push_back(call);
        ASSERT_EQ(static_cast<int>(outlines.size()), c.outlines) << c.width << " x " << c.height;
        // For 6 x 100, k is 2 and the innermost outline runs from x 12 to 14; one more would have
        // both edges at 13.
        const int k = c.outlines - 1;  // the innermost
        EXPECT_EQ(outlines.back().x1, 10 + k);
        EXPECT_EQ(outlines.back().y1, 20 + k);
        EXPECT_EQ(outlines.back().x2, 10 + c.width - k);
        EXPECT_EQ(outlines.back().y2, 20 + c.height - k);
    }
}

TEST_F(MessageWindowTest, BlankModeDrawsTheBoxAndTheSpaceBarEndsIt) {
    window.ShowBlank();
    const auto& calls = Frame();
    ASSERT_EQ(calls.size(), 2u) << "the fill and a one-pixel frame";
    EXPECT_EQ(calls[0].kind, Kind::Rect);
    EXPECT_TRUE(calls[0].filled);
    EXPECT_EQ(calls[0].blendOpacity, 150);
    EXPECT_EQ(calls[0].x1, 10);
    EXPECT_EQ(calls[0].y1, 320);
    EXPECT_EQ(calls[0].x2, 630);
    EXPECT_EQ(calls[0].y2, 470);
    EXPECT_FALSE(calls[1].filled);
    EXPECT_EQ(calls[1].blendMode, kBlendNone);
    window.inputMode = 0;
    EXPECT_EQ(Frame(true).size(), 2u) << "drawn in the frame of the press";
    EXPECT_EQ(window.currentEvent, CMessageWindow::kIdle);
    EXPECT_TRUE(Frame().empty());
}

TEST_F(MessageWindowTest, RowsFaceSquareAndTheirPlaces) {
    window.messageBox.x = 100;
    window.messageBox.y = 280;
    AddMessage(0, 0, {"first", "second", "third", "fourth", "fifth", "sixth"});
    AddMessage(1, -1, {});
    window.StartEvent(0);
    const auto& calls = Frame();
    std::vector<std::pair<int, int>> rows;
    for (const CDrawCall& c : calls)
        if (c.kind == Kind::Text) rows.emplace_back(c.x1, c.y1);
    ASSERT_EQ(rows.size(), 6u) << "rows past the box are drawn all the same";
    // Text starts 10 right of and 15 below the box's corner, and rows are 24 apart: 295 + 5 * 24 =
    // 415.
    EXPECT_EQ(rows[0], std::make_pair(110, 295));
    EXPECT_EQ(rows[1], std::make_pair(110, 319));
    EXPECT_EQ(rows[5], std::make_pair(110, 415));
    const CDrawCall& face = calls[calls.size() - 2];  // the face square's fill, after the rows
    EXPECT_EQ(face.kind, Kind::Rect);
    EXPECT_EQ(face.x1, 10);
    EXPECT_EQ(face.y1, 480 - 285);
    EXPECT_EQ(face.x2, 130);
    EXPECT_EQ(face.y2, 480 - 165);
    window.StartEvent(1);
    EXPECT_EQ(Frame().size(), 2u) << "no rows and no face: the box alone";
}

TEST_F(MessageWindowTest, NextMessageWrapsButStepsByKeyEndTheEvent) {
    AddMessage(0, -1, {"a"});
    AddMessage(0, -1, {"b"});
    window.StartEvent(0);
    window.NextMessage();
    window.StartEvent(0);
    EXPECT_EQ(window.currentMessage, 0) << "an event starts at its first message";
    window.NextMessage();
    window.NextMessage();
    EXPECT_EQ(window.currentMessage, 0) << "NextMessage wraps to the first";
    window.inputMode = 0;
    Frame(true);
    EXPECT_EQ(window.currentMessage, 1);
    // A frame with the key up is needed here, since a held key steps only once.
    Frame();
    Frame(true);
    EXPECT_EQ(window.currentEvent, CMessageWindow::kIdle) << "stepping past the last goes idle";
    EXPECT_EQ(window.currentMessage, 0);
}

TEST_F(MessageWindowTest, NoKeyStepsInInputMode2ButTimeDoes) {
    AddMessage(0, -1, {"a"});
    AddMessage(0, -1, {"b"});
    window.inputMode = 2;
    window.StartEvent(0);
    Frame(true);
    EXPECT_EQ(window.currentMessage, 0);
    // The timer is tested before it is counted: 10059 does not step but becomes 10060, and the
    // next frame steps, then counts from 0 to 1.
    window.messageTimer = 10059;
    Frame();
    EXPECT_EQ(window.currentMessage, 0);
    Frame();  // 10060: a timed step
    EXPECT_EQ(window.currentMessage, 1);
    EXPECT_EQ(window.messageTimer, 1);
    window.messageTimer = 10060;
    Frame();  // the timed step on the last message ends the event
    EXPECT_EQ(window.currentEvent, CMessageWindow::kIdle);
    EXPECT_TRUE(Frame().empty());
}

TEST_F(MessageWindowTest, AKeyHeldDownStepsOnce) {
    AddMessage(0, -1, {"a"});
    AddMessage(0, -1, {"b"});
    // With a third message a second step would show as 2 instead of ending the event.
    AddMessage(0, -1, {"c"});
    window.inputMode = 0;
    window.StartEvent(0);
    // These are absolute frame numbers: no frame may have run yet, so that the five calls below
    // are frames 1 to 5.
    kit.HoldKey(kKeySpace, 1, 5);
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(window.currentMessage, 1);
    EXPECT_EQ(window.keys[kKeySpace], 5);
    Frame();
    EXPECT_EQ(window.keys[kKeySpace], 0);
}

}  // namespace
