// The scripted presses of the replay tool and of the browser page's scripted games.
#include <gtest/gtest.h>

#include "kit/kit.h"
#include "shell/press_script.h"

namespace {

// Each list is judged by what Parse returns and by which frames from 1 to 12 then press the
// button. A refused list must leave a new script with no press at all, so ",3,,7," gives an empty
// list and not {3, 7}. Frame 432000 is taken and 432001 refused.
TEST(PressScriptTest, ReadsFrameListsAndRefusesAnythingElse) {
    const struct {
        const char* list;
        bool valid;
        std::vector<int> pressed;  // the frames from 1 to 12 that press the button
    } cases[] = {
        {"2,4,10", true, {2, 4, 10}}, {"", true, {}},   {"432000", true, {}}, {",3,,7,", false, {}}, {"5,5", false, {}},
        {"7,3", false, {}},           {"0", false, {}}, {"1,two", false, {}}, {"432001", false, {}},
    };
    for (const auto& c : cases) {
        CPressScript script;
        EXPECT_EQ(script.Parse(c.list), c.valid) << c.list;
        std::vector<int> pressed;
        for (int frame = 1; frame <= 12; ++frame) {
            if (script.ButtonsAt(frame) == kMouseLeft) {
                pressed.push_back(frame);
            } else {
                // A frame without the press must give exactly 0, so another button's bit fails
                // here.
                EXPECT_EQ(script.ButtonsAt(frame), 0) << c.list;
            }
        }
        EXPECT_EQ(pressed, c.pressed) << c.list;
    }
}

// The second list begins with the press already held, so this fails if Parse clears the script
// before it has read the whole list.
TEST(PressScriptTest, ABadListKeepsTheScriptAsItWas) {
    CPressScript script;
    ASSERT_TRUE(script.Parse("6"));
    EXPECT_FALSE(script.Parse("6,x"));
    EXPECT_EQ(script.ButtonsAt(6), kMouseLeft);
}

}  // namespace
