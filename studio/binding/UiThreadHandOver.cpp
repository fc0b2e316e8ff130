#include "studio/binding/UiThreadHandOver.h"

#include <QMetaObject>

namespace qlx::studio {

TUiThreadHandOver::TUiThreadHandOver(QObject* AParent)
    : QObject(AParent)
{
}

void TUiThreadHandOver::Post(std::function<void()> AWork)
{
    // A queued call never waits for the receiving thread; Qt discards it
    // when this object is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this, work = std::move(AWork)] {
            if (!FDropped)
                work();
        },
        Qt::QueuedConnection);
}

std::function<void()> TUiThreadHandOver::Wrap(std::function<void()> AWork)
{
    return [this, work = std::move(AWork)] { Post(work); };
}

void TUiThreadHandOver::DropPending()
{
    FDropped = true;
}

} // namespace qlx::studio
