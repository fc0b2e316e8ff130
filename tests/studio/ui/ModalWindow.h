#pragma once
// Plays the user in a modal window: runs the steps once the window of that
// type is the active modal one (inside its exec()).

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace qlx::studio::test {

// Gives up, failing the whole program, when no such window has come up
// within about five seconds: a test must not hang.
template <class TWindow>
void whileShown(std::function<void(TWindow&)> AUser, int ATriesLeft = 500)
{
    QTimer::singleShot(ATriesLeft == 500 ? 0 : 10, [AUser, ATriesLeft] {
        auto* window = qobject_cast<TWindow*>(QApplication::activeModalWidget());
        if (window) {
            AUser(*window);
            return;
        }
        if (ATriesLeft == 0)
            qFatal("The modal window a test waits for did not come up");
        whileShown<TWindow>(AUser, ATriesLeft - 1);
    });
}

template <class T = QWidget>
T* child(const QWidget& AParent, const QString& AName)
{
    return AParent.findChild<T*>(AName);
}

} // namespace qlx::studio::test
