/*
 * Keeps one process-wide message handler behind ShowMessage. SetMessageHandler swaps it, and an
 * empty handler brings back a default that prints the caption and text to stderr.
 */
#include "platform/messages.h"

#include <cstdio>
#include <utility>

namespace platform {
namespace {

MsgResult DefaultHandler(const MessageRequest &req)
{
    std::fprintf(stderr, "[%s] %s\n", req.caption.toUtf8().constData(),
                 req.text.toUtf8().constData());
    switch (req.buttons) {
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel:
        // Any set with Yes answers Yes and every other set answers Ok; the default button asked
        // for is ignored.
        return MsgResult::Yes;
    default:
        return MsgResult::Ok;
    }
}

MessageHandler &Current()
{
    static MessageHandler handler = DefaultHandler;
    return handler;
}

} // namespace

MessageHandler SetMessageHandler(MessageHandler handler)
{
    MessageHandler old = std::move(Current());
    // The old handler is moved out before the new one goes in, so Current() is never left empty.
    Current() = handler ? std::move(handler) : MessageHandler(DefaultHandler);
    return old;
}

MsgResult ShowMessage(const QString &text, const QString &caption, MsgIcon icon,
                      MsgButtons buttons, std::optional<MsgResult> defaultButton)
{
    // Copy first: a handler may replace itself while it runs.
    MessageHandler handler = Current();
    return handler(MessageRequest{text, caption, icon, buttons, defaultButton});
}

} // namespace platform
