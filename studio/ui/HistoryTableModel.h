#pragma once
// The history's table of series for a QTableView: the browser's rows and
// texts; a click on a heading sorts through the browser.

#include <QAbstractTableModel>

namespace qlx::studio {
class THistoryBrowser;
}

namespace qlx::studio::ui {

class HistoryTableModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit HistoryTableModel(THistoryBrowser& ABrowser, QObject* AParent = nullptr);

    int rowCount(const QModelIndex& AParent = {}) const override;
    int columnCount(const QModelIndex& AParent = {}) const override;
    QVariant data(const QModelIndex& AIndex, int ARole) const override;
    QVariant headerData(int ASection, Qt::Orientation AOrientation, int ARole) const override;
    void sort(int AColumn, Qt::SortOrder AOrder) override;

    // The browser's rows changed: the view reads them anew.
    void reload();

private:
    THistoryBrowser& FBrowser;
    QStringList FHeadings;
};

} // namespace qlx::studio::ui
