#pragma once
// A bold label of fixed width that shows a path shortened in the middle
// (an ellipsis in place of the middle folders) so that it fits; the whole
// path is its tool tip and accessible name. With a click handler it shows
// the hand cursor and answers a left click.

#include <QLabel>
#include <functional>

namespace qlx::studio {

class PathLabel final : public QLabel {
public:
    PathLabel(const QString& AObjectName, int AWidth, std::function<void()> AClick = {});

    void SetPath(const QString& APath);
    const QString& Path() const { return FPath; }

protected:
    void mouseReleaseEvent(QMouseEvent* AEvent) override;

private:
    QString FPath;
    std::function<void()> FClick;
};

} // namespace qlx::studio
