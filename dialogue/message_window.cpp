// The message window's event operations and its place as the dialogue.
#include "dialogue/message_window.h"

#include "dialogue/message_layout.h"
#include "kit/kit.h"

void CMessageWindow::PlaceAsDialogue() {
    messageBox.x = kDialogueBoxX;
    messageBox.y = kDialogueBoxY;
    messageBox.width = kDialogueBoxWidth;
    messageBox.height = kDialogueBoxHeight;
    messageBox.fillColour = CKit::Colour(0, 0, 0);
    messageBox.fillAlpha = kDialogueBoxAlpha;
}

bool CMessageWindow::Showable(int e) const {
    return e >= 0 && e < static_cast<int>(events.size()) && !events[static_cast<std::size_t>(e)].messages.empty();
}

void CMessageWindow::StartEvent(int n) {
    // An event that cannot be shown would leave the window naming a missing message.
    currentEvent = Showable(n) ? n : kIdle;
    currentMessage = 0;
}

void CMessageWindow::NextMessage() {
    if (!Showable(currentEvent)) return;
    const int count = static_cast<int>(events[static_cast<std::size_t>(currentEvent)].messages.size());
    ++currentMessage;
    if (currentMessage >= count) currentMessage = 0;
}
