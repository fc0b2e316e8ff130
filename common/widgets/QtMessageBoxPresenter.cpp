/*
 * Shows a UserMessage as a parentless, application-modal QMessageBox and maps the pressed button
 * back to a MessageAnswer. Where no box could be pressed, it prints the message and answers with
 * the first button. useQtMessageBoxes registers this presenter through the seam's factory, so each
 * message builds a fresh box.
 */
#include "common/widgets/QtMessageBoxPresenter.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>

namespace qlx {

MessageAnswer QtMessageBoxPresenter::present(const UserMessage& message)
{
    // Nobody could press a button without widgets, on an offscreen screen or
    // outside the application's thread: tell standard error and go on.
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    // The platform name is only asked for when a QApplication exists.
    const QString platform = app ? QGuiApplication::platformName() : QString();
    // Both the offscreen and minimal platforms count as having no screen to press on.
    if (!app || platform == "offscreen" || platform == "minimal" || QThread::currentThread() != app->thread()) {
        qWarning().noquote() << message.caption << ":" << message.text;
        if (!message.details.isEmpty())
            qWarning().noquote() << message.details;
        return firstButton(message.buttons);
    }

    QMessageBox box;
    box.setWindowTitle(message.caption);
    box.setText(message.text);
    if (!message.details.isEmpty())
        box.setDetailedText(message.details);
    box.setWindowModality(Qt::ApplicationModal);
    // Exclamation and Warning share the Warning icon.
    switch (message.icon) {
    case MessageIcon::Exclamation:
    case MessageIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MessageIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
    }
    switch (message.buttons) {
    case MessageButtons::OK: box.setStandardButtons(QMessageBox::Ok); break;
    case MessageButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case MessageButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    // exec blocks in a local event loop until a button or closing the box ends it.
    switch (box.exec()) {
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    case QMessageBox::Cancel: return MessageAnswer::Cancel;
    // Any other result gives OK for an OK-only box and Cancel for the Yes/No sets.
    default: return message.buttons == MessageButtons::OK ? MessageAnswer::OK : MessageAnswer::Cancel;
    }
}

void useQtMessageBoxes()
{
    setInteractivePresenterFactory([] { return std::make_shared<QtMessageBoxPresenter>(); });
    setBeeper([] {
        // The beep sounds only under a QApplication; a core-only application stays silent.
        if (qobject_cast<QApplication*>(QCoreApplication::instance()))
            QApplication::beep();
    });
}

} // namespace qlx
