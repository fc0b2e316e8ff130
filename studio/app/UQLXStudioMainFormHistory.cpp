// The main window and the history: its window opened, a series of it shown
// again, and the state of writing for the status bar. Keeping each fruit is
// part of the measurement workflow.
#include "studio/app/UQLXStudioMainForm.h"

#include "common/MessageSeam.h"
#include "studio/app/MainFormHistory.h"
#include "studio/app/MainFormSeriesFiles.h"
#include "studio/store/HistoryQueries.h"

namespace qlx::studio {

QString TQLXStudioMainForm::HistoryStatusText() const
{
    return FHistory ? FHistory->StatusText() : QString();
}

void TQLXStudioMainForm::BitBtnHistoryClick()
{
    if (!FHistory || FAllMeasurementsState == msRunning)
        return;
    FHistory->ShowWindow();
}

void TQLXStudioMainForm::OpenHistorySeries(const THistoryStoredSeries& ASeries)
{
    if (!FCurrentQLXMeasurementConfiguration || ASeries.Measurements.empty())
        return;
    if (!FQLXMeasurementSeries.empty() || FAllMeasurementsState != msNotRunning) {
        ShowMessage(QStringLiteral("Please clear the series shown before opening a series from the history."),
                    MessageIcon::Information, MessageButtons::OK);
        return;
    }
    TOpenedSeries opened;
    opened.Curves.reserve(ASeries.Measurements.size());
    for (const THistoryMeasurement& measurement : ASeries.Measurements)
        opened.Curves.push_back(measurement.Points);
    const THistorySeries& series = ASeries.Series;
    opened.Source = QStringLiteral("History: %1 of %2 at %3")
                        .arg(series.ConfigurationName,
                             series.Started.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")),
                             series.Station);
    OpenStoredSeries(std::move(opened), false);
}

} // namespace qlx::studio
