// Message boxes as the logic libraries see them. The logic never includes a
// widget: it calls ShowMessage, and the GUI installs a handler that shows a
// real box (tests install one that records what was asked).
#pragma once

#include <QString>
#include <functional>

namespace platform {

enum class MsgIcon { None, Information, Warning, Error, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgResult { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

struct MessageRequest {
    QString text;
    QString caption;
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
};

using MessageHandler = std::function<MsgResult(const MessageRequest &)>;

// Installs a handler and returns the previous one. An empty handler restores
// the default, which prints the text to stderr and answers Ok (or Yes).
MessageHandler SetMessageHandler(MessageHandler handler);

MsgResult ShowMessage(const QString &text, const QString &caption,
                      MsgIcon icon = MsgIcon::None,
                      MsgButtons buttons = MsgButtons::Ok);

} // namespace platform
