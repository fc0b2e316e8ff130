// A test hook that a client without Qt of its own loads beside the driver
// library (Python ctypes): it lists the application's top-level widgets and
// reads the visible message box among them. The library itself is loaded as
// any integrator loads it; this only looks at what it shows.
#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QPushButton>

#include <algorithm>
#include <cstring>

namespace {

// Caption, text and buttons, separated by a record separator (0x1E); the
// buttons' texts without their mnemonic marks, separated by a unit separator (0x1F).
QByteArray visibleBox()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (!box || !box->isVisible())
            continue;
        QStringList buttons;
        for (QAbstractButton* button : box->buttons())
            buttons += button->text().remove('&');
        return (box->windowTitle() + QChar(0x1E) + box->text() + QChar(0x1E) + buttons.join(QChar(0x1F))).toUtf8();
    }
    return {};
}

} // namespace

extern "C" __attribute__((visibility("default"))) int qlxTestVisibleMessageBox(char* buffer, int size)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || size <= 0)
        return 0;
    // Widgets belong to the application's thread, which runs the box's own
    // event loop while the client's call waits in it.
    QByteArray box;
    QMetaObject::invokeMethod(app, [&box] { box = visibleBox(); }, Qt::BlockingQueuedConnection);
    const int length = int(std::min<qsizetype>(box.size(), size - 1));
    std::memcpy(buffer, box.constData(), std::size_t(length));
    buffer[length] = '\0';
    return length;
}
