#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

// A window's routing table: message number or command id → handler. WM_COMMAND is routed by the
// command id in the low word of wParam; anything not in the table is left to the caller's default.
class MessageMap {
public:
    using MessageHandler = std::function<intptr_t(uintptr_t wParam, intptr_t lParam)>;
    using CommandHandler = std::function<void()>;

    MessageMap() = default;
    virtual ~MessageMap() = default;

    void AddMessage(unsigned message, MessageHandler handler);
    void AddCommand(int commandId, CommandHandler handler);

    // True when the table has a handler for the message (or the command); result gets its answer.
    bool Dispatch(unsigned message, uintptr_t wParam, intptr_t lParam, intptr_t& result) const;

    std::vector<unsigned> Messages() const;
    std::vector<int> Commands() const;

private:
    std::map<unsigned, MessageHandler> m_messages;
    std::map<int, CommandHandler> m_commands;
};
