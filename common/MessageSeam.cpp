#include "common/MessageSeam.h"

#include "common/JsonLineMessageLog.h"

#include <QDebug>
#include <mutex>

namespace qlx {
namespace {

// Everything of the seam in one object made at its first use: a message may
// be shown, or a presenter installed, from another file's static
// initializer or from a library loaded into the program, and neither may
// depend on the order in which the files' globals come into being.
struct SeamState {
    std::mutex mutex;
    std::shared_ptr<IMessagePresenter> presenter;
    PresenterFactory interactiveFactory;
    std::shared_ptr<IMessagePresenter> interactivePresenter; // made by the factory at its first message
    std::function<void()> beeper;
};

SeamState& seam()
{
    static SeamState state;
    return state;
}

// The default without a message log: the interactive presenter installed
// when the message comes (so one installed after the first message still
// counts), else standard error, answered with the first button, since
// nobody could press one.
class InteractiveOrStandardError final : public IMessagePresenter {
public:
    MessageAnswer present(const UserMessage& message) override
    {
        std::shared_ptr<IMessagePresenter> interactive;
        {
            SeamState& state = seam();
            std::lock_guard lock(state.mutex);
            if (!state.interactivePresenter && state.interactiveFactory)
                state.interactivePresenter = state.interactiveFactory();
            interactive = state.interactivePresenter;
        }
        if (interactive)
            return interactive->present(message);
        qWarning().noquote() << message.caption << ":" << message.text;
        return firstButton(message.buttons);
    }
};

std::shared_ptr<IMessagePresenter> presenterInForce()
{
    SeamState& state = seam();
    std::lock_guard lock(state.mutex);
    if (!state.presenter) {
        const QString logPath = qEnvironmentVariable("QLX_MESSAGE_LOG");
        if (logPath.isEmpty())
            state.presenter = std::make_shared<InteractiveOrStandardError>();
        else
            state.presenter = std::make_shared<JsonLineMessageLog>(logPath);
    }
    return state.presenter;
}

} // namespace

IMessagePresenter& messagePresenter()
{
    return *presenterInForce();
}

void setInteractivePresenterFactory(PresenterFactory factory)
{
    SeamState& state = seam();
    std::lock_guard lock(state.mutex);
    state.interactiveFactory = std::move(factory);
    state.interactivePresenter.reset();
}

void setMessagePresenter(std::shared_ptr<IMessagePresenter> presenter)
{
    SeamState& state = seam();
    std::lock_guard lock(state.mutex);
    state.presenter = std::move(presenter);
}

MessageAnswer showMessage(const QString& caption, const QString& text, MessageIcon icon,
                          MessageButtons buttons)
{
    // Held for the whole message: a presenter replaced meanwhile stays alive.
    return presenterInForce()->present(UserMessage{caption, text, icon, buttons});
}

void beep()
{
    std::function<void()> beeper;
    {
        SeamState& state = seam();
        std::lock_guard lock(state.mutex);
        beeper = state.beeper;
    }
    if (beeper)
        beeper();
}

void setBeeper(std::function<void()> beeper)
{
    SeamState& state = seam();
    std::lock_guard lock(state.mutex);
    state.beeper = std::move(beeper);
}

MessageAnswer firstButton(MessageButtons buttons)
{
    return buttons == MessageButtons::OK ? MessageAnswer::OK : MessageAnswer::Yes;
}

const char* iconName(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Exclamation: return "exclamation";
    case MessageIcon::Information: return "information";
    case MessageIcon::Error: return "error";
    case MessageIcon::Warning: return "warning";
    case MessageIcon::Question: return "question";
    }
    return "exclamation";
}

const char* buttonsName(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::OK: return "OK";
    case MessageButtons::YesNo: return "YesNo";
    case MessageButtons::YesNoCancel: return "YesNoCancel";
    }
    return "OK";
}

const char* answerName(MessageAnswer answer)
{
    switch (answer) {
    case MessageAnswer::OK: return "OK";
    case MessageAnswer::Yes: return "Yes";
    case MessageAnswer::No: return "No";
    case MessageAnswer::Cancel: return "Cancel";
    }
    return "OK";
}

} // namespace qlx
