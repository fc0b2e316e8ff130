#pragma once
// A collapsible panel of a category group: a caption bar that opens and
// closes it, and the panel's controls below. The window sets its height; a
// click on the bar only asks for the change (the logic decides).

#include <QWidget>

class QVBoxLayout;

namespace qlx::studio {

class CategoryPanel final : public QWidget {
    Q_OBJECT
public:
    static constexpr int CaptionBarHeight = 28;

    explicit CategoryPanel(const QString& AObjectName, QWidget* AParent = nullptr);

    // The controls go into this widget.
    QWidget* content() const { return FContent; }

    void setCaption(const QString& ACaption);
    QString caption() const { return FCaption; }
    void setCollapsed(bool ACollapsed);
    bool isCollapsed() const { return FCollapsed; }
    // The whole panel's height: the caption bar alone when collapsed.
    void setPanelHeight(int AHeight);

signals:
    void expandRequested();
    void collapseRequested();

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    void changeEvent(QEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    void toggle();

    QWidget* FContent;
    QString FCaption;
    bool FCollapsed = false;
};

} // namespace qlx::studio
