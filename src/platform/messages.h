// Message boxes as the logic libraries see them. The logic never includes a
// widget: it calls ShowMessage, and the GUI installs a handler that shows a
// real box (tests install one that records what was asked).
#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace platform {

enum class MsgIcon { None, Information, Warning, Error, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgResult { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

struct MessageRequest {
    QString text;
    QString caption;
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
    // The button that Enter presses; none: the first of the buttons.
    std::optional<MsgResult> defaultButton;
};

using MessageHandler = std::function<MsgResult(const MessageRequest &)>;

// Installs a handler and returns the previous one. An empty handler restores
// the default, which prints the text to stderr and answers Ok (or Yes).
MessageHandler SetMessageHandler(MessageHandler handler);

// defaultButton: the answer Enter gives (a question whose Yes or OK cannot
// be taken back names the safe answer here).
MsgResult ShowMessage(const QString &text, const QString &caption,
                      MsgIcon icon = MsgIcon::None,
                      MsgButtons buttons = MsgButtons::Ok,
                      std::optional<MsgResult> defaultButton = std::nullopt);

} // namespace platform
