#pragma once
// The compact statistics table of the SUMMARY panel: one row per result
// value with n, mean, SD, CV %, minimum and maximum. It is as wide as its
// columns and at most as high as its rows; it never asks the panel for
// height (the panel's height stays the logic's), and rows that do not fit
// scroll.

#include "studio/app/SeriesStatistics.h"

#include <QTableWidget>

namespace qlx::studio {

class SeriesStatisticsTable final : public QTableWidget {
    Q_OBJECT
public:
    explicit SeriesStatisticsTable(QWidget* AParent = nullptr);

    // Fills the table when the state has changed since the last call.
    void render(const TStatisticsGridState& AState);

private:
    void fitToContents();

    int FShownRevision = -1;
};

} // namespace qlx::studio
