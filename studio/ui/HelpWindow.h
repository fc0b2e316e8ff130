#pragma once
// The short help that F1 opens beside the main window: the workflow in a few
// steps and the keys, with "About QLXStudio…" and "Close". Not modal, so it
// can stay open while the user works.

#include <QDialog>
#include <QKeySequence>
#include <functional>

namespace qlx::studio {

class HelpWindow final : public QDialog {
    Q_OBJECT
public:
    struct TKey {
        QKeySequence Key;
        QString Action;
    };

    HelpWindow(const QList<TKey>& AKeys, std::function<void()> AShowAbout, QWidget* AOwner);

    // The help as HTML: the steps, then one table row per key.
    static QString HelpHtml(const QList<TKey>& AKeys);
};

} // namespace qlx::studio
