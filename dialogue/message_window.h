// The message window: the records of a dialogue script and the window that shows its events
// one message at a time, in a translucent box, driven by one Update per frame.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A translucent filled rectangle with a frame of one-pixel outlines drawn inward.
struct CWindowBox {
    std::int32_t x = 0, y = 0;  // top-left corner, screen pixels
    std::int32_t width = 0, height = 0;
    std::uint32_t fillColour = 0;     // kit colour value
    std::int32_t fillAlpha = 0;       // opacity of the fill, 0-255
    std::uint32_t frameColour = 0;    // kit colour value
    std::int32_t frameThickness = 0;  // number of outlines
    // Draws the fill at fillAlpha, then the outlines without blending.
    void Draw() const;
};

// One "<g>" entry of a message. image -1 is the clearing entry, which draws nothing.
struct CGraphic {
    std::int32_t image = -1, x = 0, y = 0, alpha = 255;
};

// One message: one page on screen.
struct CMessageData {
    std::int32_t face = -1;         // -1 = no face; any other id draws the face square
    std::vector<std::string> rows;  // Shift-JIS text rows, top to bottom
    CWindowBox* box = nullptr;      // the window's messageBox, or ownBox after a "<w>" line
    std::unique_ptr<CWindowBox> ownBox;
    std::vector<std::unique_ptr<CGraphic>> graphics;
    std::int32_t background = -1;        // -1 keep, 0 none; nothing else exists in this game
    std::int32_t optionBox = -1;         // -1 none
    std::int32_t line = 0;               // the script's file line of its "<face>" line
    std::vector<std::int32_t> rowLines;  // the file line each row was written on
};

// One event: the messages shown for one "<event>" of the script.
struct CEvent {
    std::int32_t number = 0;  // as written in the script; events are addressed by position
    std::vector<CMessageData> messages;
    std::int32_t line = 0;  // the script's file line of its "<event>" line
};

class CMessageWindow {
public:
    CMessageWindow() = default;
    // Messages point at the window's own messageBox, so a window stays where it was made.
    CMessageWindow(const CMessageWindow&) = delete;
    CMessageWindow& operator=(const CMessageWindow&) = delete;

    // Sets the defaults (several from the screen size W x H), creates the text font and parses
    // the script at path into events. An empty or unreadable path gives no events.
    void Load(const std::string& path, int screenWidth, int screenHeight);
    // Once per frame: polls the keys, draws the current message (or the blank box) and steps.
    void Update();
    // Shows event n from its first message. An event that does not exist or has no messages
    // leaves the window idle.
    void StartEvent(int n);
    // Shows the next message of the current event, wrapping to the first after the last.
    // Does nothing while idle or blank.
    void NextMessage();
    // Switches to blank mode: the box alone, no text.
    void ShowBlank() { currentEvent = kBlank; }
    // Puts messageBox where the scene shows the dialogue (message_layout.h), filled black.
    void PlaceAsDialogue();

    static constexpr std::int32_t kIdle = -1;
    static constexpr std::int32_t kBlank = -2;

    std::vector<CEvent> events;
    CWindowBox messageBox;
    CWindowBox faceBox;
    std::int32_t textFont = -1;
    std::uint32_t textColour = 0xFFFFFF;
    std::int32_t lineHeight = 24;  // pixels from one row to the next
    std::int32_t currentEvent = kIdle;
    std::int32_t messageTimer = 0;
    std::int32_t advanceKey = 57;  // the space bar's DirectInput code
    std::int32_t inputMode = 0;    // 0: advanceKey advances the window; other values: nothing does
    std::int32_t currentMessage = 0;
    std::array<std::int32_t, 256> keys = {};  // frames each key has been held; 0 while up

private:
    // Draws message m of event e: its box, its rows and, with a face id, the face square.
    void DrawEvent(int e, int m);
    // True when event e exists and has at least one message.
    bool Showable(int e) const;
    // Moves to the next message; after the last one the window goes idle.
    void StepMessage();
};
