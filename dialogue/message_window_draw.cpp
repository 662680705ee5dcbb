// The message window's frame: key polling, drawing the current message or the blank box, and
// stepping on by the advance key or after a very long wait.
#include "dialogue/message_layout.h"
#include "dialogue/message_window.h"
#include "kit/kit.h"

namespace {
// Event mode steps on by itself once the timer reaches this many frames.
constexpr std::int32_t kTimedStep = 10060;
// The advance key only steps while the timer is below this.
constexpr std::int32_t kKeyStepLimit = 10000;
}  // namespace

void CWindowBox::Draw() const {
    Kit().SetBlend(kBlendAlpha, fillAlpha);
    Kit().DrawRect(x, y, x + width, y + height, fillColour, true);
    Kit().SetBlend(kBlendNone, 0);
    for (std::int32_t i = 0; i < frameThickness && 2 * i < width && 2 * i < height; ++i)
        Kit().DrawRect(x + i, y + i, x + width - i, y + height - i, frameColour, false);
}

void CMessageWindow::Update() {
    std::uint8_t held[256];
    Kit().ReadKeyboard(held);
    for (int k = 0; k < 256; ++k) keys[k] = held[k] ? (keys[k] < 1000000 ? keys[k] + 1 : keys[k]) : 0;
    const bool advance = inputMode == 0 && advanceKey >= 0 && advanceKey < 256 && keys[advanceKey] == 1;

    if (currentEvent >= 0) {
        DrawEvent(currentEvent, currentMessage);
        if (advance && messageTimer < kKeyStepLimit) {
            StepMessage();
            messageTimer = 0;
        }
        if (messageTimer >= kTimedStep) {
            StepMessage();
            messageTimer = 0;
        }
        ++messageTimer;
    } else if (currentEvent == kBlank) {
        messageBox.Draw();
        if (advance) currentEvent = kIdle;
    }
}

void CMessageWindow::StepMessage() {
    if (!Showable(currentEvent)) {
        currentEvent = kIdle;
        currentMessage = 0;
        return;
    }
    ++currentMessage;
    if (currentMessage >= static_cast<std::int32_t>(events[static_cast<std::size_t>(currentEvent)].messages.size())) {
        currentEvent = kIdle;  // past the last message: the window goes idle
        currentMessage = 0;
    }
}

void CMessageWindow::DrawEvent(int e, int m) {
    if (!Showable(e)) return;
    const std::vector<CMessageData>& messages = events[static_cast<std::size_t>(e)].messages;
    if (m < 0 || m >= static_cast<int>(messages.size())) return;
    const CMessageData& message = messages[static_cast<std::size_t>(m)];
    const CWindowBox& box = message.box ? *message.box : messageBox;
    box.Draw();
    // Rows are drawn one lineHeight apart, below the box too: nothing is clipped or wrapped.
    for (std::size_t k = 0; k < message.rows.size(); ++k)
        Kit().DrawText(box.x + kTextLeft, box.y + kTextTop + static_cast<int>(k) * lineHeight, message.rows[k],
                       textColour, textFont, 0);
    if (message.face != -1) faceBox.Draw();  // the square stays empty: there are no face pictures
}
