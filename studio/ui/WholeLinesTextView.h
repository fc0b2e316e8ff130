#pragma once
// A read-only text view that never shows a line cut in half: a line that
// the view's top or bottom edge would cut is left blank until scrolling
// brings it in whole, so no value is ever read half. Scrolled to the end,
// the last line shows whole. The evaluation pane of the main window.

#include <QTextEdit>

namespace qlx::studio {

class WholeLinesTextView final : public QTextEdit {
    Q_OBJECT
public:
    explicit WholeLinesTextView(QWidget* AParent = nullptr);

    // The parts of the view (its own coordinates) that a line only partly
    // inside it would take: blank when drawn.
    QList<QRect> cutLines() const;

protected:
    void paintEvent(QPaintEvent* AEvent) override;
};

} // namespace qlx::studio
