/*
 * An event filter, owned by the window it watches, that turns a Return or Enter reaching the
 * window into an animated click on the focused button.
 */
#include "studio/ui/FocusedButtonKeys.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QWidget>

namespace qlx::studio {

FocusedButtonKeys::FocusedButtonKeys(QWidget* AWindow)
    : QObject(AWindow)
{
}

void FocusedButtonKeys::Install(QWidget* AWindow)
{
    // The window is the filter's parent, so the filter is deleted with it.
    AWindow->installEventFilter(new FocusedButtonKeys(AWindow));
}

bool FocusedButtonKeys::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AEvent->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(AEvent);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    auto* button = qobject_cast<QAbstractButton*>(static_cast<QWidget*>(AWatched)->focusWidget());
    // When the focus is not on a button, or that button is disabled or hidden, the key goes on to
    // the window's normal handling.
    if (!button || !button->isEnabled() || !button->isVisible())
        return false;
    button->animateClick();
    // Returning true keeps the window's own handling, such as a dialog pressing its default
    // button, from also acting on the key.
    return true;
}

} // namespace qlx::studio
