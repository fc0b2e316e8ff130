#pragma once
// The one path by which the driver and the workbench show a message box.
// Interactive runs show the box that the program installed (the Qt box of
// common/widgets); QLX_MESSAGE_LOG=<file> appends JSON lines instead; tests
// install a recording fake. This part needs Qt Core only.

#include <QString>
#include <functional>
#include <memory>

namespace qlx {

enum class MessageIcon { Exclamation, Information, Error, Warning, Question };
enum class MessageButtons { OK, YesNo, YesNoCancel };
enum class MessageAnswer { OK, Yes, No, Cancel };

struct UserMessage {
    QString caption;
    QString text;
    MessageIcon icon = MessageIcon::Exclamation;
    MessageButtons buttons = MessageButtons::OK;
    // Why, for those who want to know: shown behind the box's "Show
    // Details..." button; empty for none.
    QString details{};
};

class IMessagePresenter {
public:
    virtual ~IMessagePresenter() = default;
    // Shows the message and returns the button the user pressed.
    virtual MessageAnswer present(const UserMessage& message) = 0;
};

// The presenter in force. The first call picks the message log when
// QLX_MESSAGE_LOG is set; otherwise each message goes to the interactive
// presenter installed with setInteractivePresenterFactory by the time it is
// shown, or, while none is, to standard error with the first button as the
// answer (a program without widgets). Nothing here depends on the order in
// which static objects are initialised.
IMessagePresenter& messagePresenter();

using PresenterFactory = std::function<std::shared_ptr<IMessagePresenter>()>;

// What an interactive run shows; programs with widgets install their box at start.
void setInteractivePresenterFactory(PresenterFactory factory);

// Replaces the presenter in force (tests); nullptr restores the default choice.
void setMessagePresenter(std::shared_ptr<IMessagePresenter> presenter);

MessageAnswer showMessage(const QString& caption, const QString& text,
                          MessageIcon icon = MessageIcon::Exclamation,
                          MessageButtons buttons = MessageButtons::OK);

// The warning sound that goes with some messages. Programs with widgets
// install the application's beep (useQtMessageBoxes); others stay silent.
void beep();
void setBeeper(std::function<void()> beeper);

// The first button of a set: what unattended runs answer.
MessageAnswer firstButton(MessageButtons buttons);

const char* iconName(MessageIcon icon);
const char* buttonsName(MessageButtons buttons);
const char* answerName(MessageAnswer answer);

} // namespace qlx
