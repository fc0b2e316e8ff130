#pragma once
// Plays the user in a modal window: runs the steps once the window of that
// type is the active modal one (inside its exec()).

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace qlx::studio::test {

template <class TWindow>
void whileShown(std::function<void(TWindow&)> AUser)
{
    QTimer::singleShot(0, [AUser] {
        auto* window = qobject_cast<TWindow*>(QApplication::activeModalWidget());
        if (!window) {
            whileShown<TWindow>(AUser);
            return;
        }
        AUser(*window);
    });
}

template <class T = QWidget>
T* child(const QWidget& AParent, const QString& AName)
{
    return AParent.findChild<T*>(AName);
}

} // namespace qlx::studio::test
