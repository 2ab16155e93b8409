#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/MessageIds.h"
#include "shell/MessageMap.h"

namespace {

TEST(MessageMap, RoutesMessagesAndCommandsByTheirIds) {
    MessageMap map;
    std::vector<std::string> seen;
    map.AddMessage(Msg::kTimer, [&](uintptr_t w, intptr_t l) {
        seen.push_back("timer " + std::to_string(w) + " " + std::to_string(l));
        return intptr_t{7};
    });
    map.AddCommand(Cmd::kAbout, [&] { seen.push_back("about"); });

    intptr_t result = -1;
    EXPECT_TRUE(map.Dispatch(Msg::kTimer, 104, 3, result));
    EXPECT_EQ(result, 7);
    // WM_COMMAND carries the id in the low word; the high word (a notification code) is ignored.
    EXPECT_TRUE(map.Dispatch(Msg::kCommand, (1u << 16) | Cmd::kAbout, 0, result));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"timer 104 3", "about"}));

    // Neither an unknown message nor an unknown command is handled; the answer is 0.
    result = -1;
    EXPECT_FALSE(map.Dispatch(0x0400, 0, 0, result));
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(map.Dispatch(Msg::kCommand, 4242, 0, result));
    EXPECT_EQ(map.Messages(), std::vector<unsigned>{Msg::kTimer});
    EXPECT_EQ(map.Commands(), std::vector<int>{Cmd::kAbout});
}

}  // namespace
