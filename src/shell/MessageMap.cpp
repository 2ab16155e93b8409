/*
 * Routes each incoming message through two ordered maps: command ids for WM_COMMAND, message
 * numbers for everything else. WM_COMMAND never reaches the message map, even if it was registered
 * there.
 */
#include "shell/MessageMap.h"

#include "shell/MessageIds.h"

// A second handler for the same number replaces the first.
void MessageMap::AddMessage(unsigned message, MessageHandler handler) {
    m_messages[message] = std::move(handler);
}

void MessageMap::AddCommand(int commandId, CommandHandler handler) {
    m_commands[commandId] = std::move(handler);
}

bool MessageMap::Dispatch(unsigned message, uintptr_t wParam, intptr_t lParam, intptr_t& result) const {
    // Result starts at 0, so commands and unrouted messages answer 0.
    result = 0;
    if (message == Msg::kCommand) {
        // Masks off the notification code in the high word, so 0x00010411 routes as command 1041.
        const auto it = m_commands.find(static_cast<int>(wParam & 0xFFFF));
        if (it == m_commands.end()) {
            return false;
        }
        it->second();
        return true;
    }
    const auto it = m_messages.find(message);
    if (it == m_messages.end()) {
        return false;
    }
    result = it->second(wParam, lParam);
    return true;
}

// std::map keeps ids in ascending order.
std::vector<unsigned> MessageMap::Messages() const {
    std::vector<unsigned> ids;
    for (const auto& entry : m_messages) {
        ids.push_back(entry.first);
    }
    return ids;
}

std::vector<int> MessageMap::Commands() const {
    std::vector<int> ids;
    for (const auto& entry : m_commands) {
        ids.push_back(entry.first);
    }
    return ids;
}
