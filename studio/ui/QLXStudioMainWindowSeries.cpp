// The main window's controls for the series as a whole: "Open series…" with
// its two ways of choosing logs, the statistics table and "PDF" of the
// SUMMARY panel.
#include "studio/ui/QLXStudioMainWindow.h"

#include "studio/ui/SeriesStatisticsTable.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace qlx::studio {

QPushButton* QLXStudioMainWindow::makeOpenSeriesButton()
{
    QPushButton* button = makeStateButton("BitBtnOpenSeries", FForm->BitBtnOpenSeries);
    auto* menu = new QMenu(button);
    menu->setObjectName(QStringLiteral("PopupMenuOpenSeries"));
    QAction* folder = menu->addAction(tr("Folder of experiment logs…"));
    folder->setObjectName(QStringLiteral("MenuItemOpenSeriesFolder"));
    QAction* files = menu->addAction(tr("Experiment log files…"));
    files->setObjectName(QStringLiteral("MenuItemOpenSeriesFiles"));
    connect(folder, &QAction::triggered, this, [this] { handle([this] { FForm->MenuItemOpenSeriesFolderClick(); }); });
    connect(files, &QAction::triggered, this, [this] { handle([this] { FForm->MenuItemOpenSeriesFilesClick(); }); });
    button->setMenu(menu);
    return button;
}

QLayout* QLXStudioMainWindow::buildSeriesStatistics()
{
    // As high as its rows; below it, where a stored series was read from.
    auto* column = new QVBoxLayout;
    FGridSeriesStatistics = new SeriesStatisticsTable;
    column->addWidget(FGridSeriesStatistics);
    FLblStoredSeriesSource = new QLabel;
    FLblStoredSeriesSource->setObjectName(QStringLiteral("LblStoredSeriesSource"));
    FLblStoredSeriesSource->setVisible(false);
    column->addWidget(FLblStoredSeriesSource);
    column->addStretch(1);
    return column;
}

void QLXStudioMainWindow::renderSeriesStatistics()
{
    FGridSeriesStatistics->render(FForm->GridSeriesStatistics);
    // As wide as the table; a long path is cut in its middle, whole in the tooltip.
    const QString& source = FForm->StoredSeriesSource();
    const QString text = source.isEmpty() ? QString() : tr("Read from %1").arg(source);
    const int width = FGridSeriesStatistics->width();
    FLblStoredSeriesSource->setFixedWidth(width);
    FLblStoredSeriesSource->setText(FLblStoredSeriesSource->fontMetrics().elidedText(text, Qt::ElideMiddle, width));
    FLblStoredSeriesSource->setToolTip(text);
    FLblStoredSeriesSource->setVisible(!text.isEmpty());
}

} // namespace qlx::studio
