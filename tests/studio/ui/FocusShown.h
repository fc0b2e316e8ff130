#pragma once
// Whether a window's controls show the keyboard focus: each one that takes
// the focus by Tab is drawn once without and once with it.

#include <QAbstractButton>
#include <QApplication>
#include <QStringList>
#include <QWidget>

namespace qlx::studio::test {

// The object names of the buttons in AWindow that look the same focused.
inline QStringList ButtonsNotShowingTheirFocus(QWidget& AWindow)
{
    QApplication::setActiveWindow(&AWindow);
    // As after a Tab: styles draw the focus only once the keyboard moved it.
    AWindow.setAttribute(Qt::WA_KeyboardFocusChange, true);
    QStringList unchanged;
    for (QAbstractButton* button : AWindow.findChildren<QAbstractButton*>()) {
        if (!button->isVisible() || !button->isEnabled() || !(button->focusPolicy() & Qt::TabFocus))
            continue;
        button->clearFocus();
        QApplication::processEvents();
        const QImage without = button->grab().toImage();
        button->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        if (!button->hasFocus() || button->grab().toImage() == without)
            unchanged << button->objectName();
    }
    return unchanged;
}

} // namespace qlx::studio::test
