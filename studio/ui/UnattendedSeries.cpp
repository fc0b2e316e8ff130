/*
 * Runs a measurement series through the main window with nobody at it. start polls every 50 ms
 * until ready holds or 20 s have passed. run then clicks the all-measurements handler, exports the
 * summary when every fruit was measured, saves a picture of the window, writes every value and
 * closes the window. The event filter only tells the terminal once that the window was painted.
 * FSucceeded ends true only when the series is complete and the summary, the picture and the
 * values were all written.
 */
#include "studio/ui/UnattendedSeries.h"

#include "studio/app/UQLXStudioSettings.h"
#include "studio/binding/IQLX.h"
#include "studio/model/UQLXMeasurement.h"
#include "studio/ui/MeasurementChartView.h"
#include "studio/ui/QLXStudioMainWindow.h"
#include "studio/ui/SummaryChartView.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTimer>

#include <cstdio>

namespace qlx::studio {
namespace {

// Lumora announces itself at least once a second while it runs.
constexpr qint64 LumoraAnnouncementWaitMs = 1500;
// After this long the poll runs the series even without readiness, so the window is still closed
// in the end rather than waited on without end.
constexpr qint64 InstrumentWaitMs = 20000;

} // namespace

// The save dialog and exportSummary both name the file through this, so the file the dialog
// answers is the one exportSummary checks for.
QString UnattendedSummaryFileName(const QString& AFolder)
{
    return AFolder + QStringLiteral("/summary.csv");
}

// Every argument is ignored and a name is always returned, so the export is never cancelled here.
std::optional<QString> TUnattendedSummaryFile::PickSaveFileName(const QString&, const QString&, const QString&,
                                                                const QString&)
{
    return UnattendedSummaryFileName(FFolder);
}

UnattendedSeries::UnattendedSeries(QLXStudioMainWindow& AWindow, IQLX& AQLX, QString AFolder)
    : FWindow(AWindow)
    , FQLX(AQLX)
    , FFolder(std::move(AFolder))
{
}

// FWaited, started here, times both waits. The timer is a child of this object, and its first
// timeout can only come once the event loop runs.
void UnattendedSeries::start()
{
    FWindow.installEventFilter(this);
    auto* poll = new QTimer(this);
    FWaited.start();
    // Worked case: the instrument answers at 300 ms and Lumora stays silent, so ready stays false
    // until 1500 ms and run starts at the first tick after that. With no answer at all, run starts
    // at about 20000 ms.
    connect(poll, &QTimer::timeout, this, [this, poll] {
        if (!ready() && FWaited.elapsed() < InstrumentWaitMs)
            return;
        // The poll is stopped before run because events keep going while the series runs, and a
        // further timeout would start run a second time.
        poll->stop();
        run();
    });
    poll->start(50);
}

bool UnattendedSeries::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    // Nobody sees the window: the terminal says where the run stands once
    // the window has been painted for the first time.
    if (AWatched == &FWindow && AEvent->type() == QEvent::Paint) {
        // Removing the filter at the first paint prints the note once. The zero-delay shot writes
        // it after the paint has been handled.
        FWindow.removeEventFilter(this);
        QTimer::singleShot(0, this, [] {
            std::fputs("The workbench's window is shown; the series starts when the instrument answers.\n", stderr);
            std::fflush(stderr);
        });
    }
    return false;
}

bool UnattendedSeries::ready() const
{
    if (!FQLX.Responding())
        return false;
    return FWindow.form().IsLumoraAlive() || FWaited.elapsed() >= LumoraAnnouncementWaitMs;
}

void UnattendedSeries::run()
{
    TQLXStudioMainForm& form = FWindow.form();
    // With the button disabled no series runs, and the series found as it is decides completeness.
    if (form.BitBtnAllMeasurements.Enabled)
        FWindow.handle([&form] { form.BitBtnAllMeasurementsClick(); }); // returns when the series has ended or paused
    // With 10 fruits to measure, 10 measured is complete and 7 left after a pause is not. The
    // empty check keeps an empty series from counting when the target is 0.
    const bool complete = !form.MeasurementSeries().empty()
        && int(form.MeasurementSeries().size()) >= int(form.Settings().FruitsToMeasure());
    QDir().mkpath(FFolder);
    const bool exported = complete && exportSummary();
    // The charts are flushed and events processed first, so the picture shows every point
    // collected.
    FWindow.measurementChart().flush();
    FWindow.summaryChart().flush();
    QCoreApplication::processEvents();
    const bool pictured = FWindow.grab().save(FFolder + QStringLiteral("/main-window.png"));
    // writeValues comes last in the && chain, so it runs only for a complete, hence non-empty,
    // series, which its front() needs.
    FSucceeded = complete && exported && pictured && writeValues();
    FWindow.close();
}

bool UnattendedSeries::exportSummary()
{
    TQLXStudioMainForm& form = FWindow.form();
    if (!form.CategoryPnlSummary.Enabled || !form.BitBtnExportSummaryData.Enabled)
        return false;
    // Only a summary written now counts; the save dialog is answered by
    // TUnattendedSummaryFile.
    const QString fileName = UnattendedSummaryFileName(FFolder);
    // An old file left in the folder would otherwise pass the existence check below.
    QFile::remove(fileName);
    FWindow.handle([&form] { form.BitBtnExportSummaryDataClick(); });
    return QFileInfo::exists(fileName);
}

bool UnattendedSeries::writeValues() const
{
    const auto& series = FWindow.form().MeasurementSeries();
    QStringList lines;
    QStringList header{QStringLiteral("Fruit")};
    // Column names come from the first fruit only, so each row lines up only if every fruit has
    // the same evaluations in the same order.
    for (const IQLXMeasurementEvaluationPtr& evaluation : series.front()->Evaluations())
        for (const TQLXMeasurementEvaluationValue& value : evaluation->GetValues())
            header += QStringLiteral("%1 [%2]").arg(value.ValueName, value.ValueUnit);
    lines += header.join(u'\t');
    for (std::size_t fruit = 0; fruit < series.size(); ++fruit) {
        QStringList row{QString::number(fruit + 1)};
        for (const IQLXMeasurementEvaluationPtr& evaluation : series[fruit]->Evaluations())
            for (const TQLXMeasurementEvaluationValue& value : evaluation->GetValues())
                row += value.Value.Text();
        lines += row.join(u'\t');
    }
    // QSaveFile replaces values.tsv only when commit succeeds, so a failed write leaves no half
    // file.
    QSaveFile file(FFolder + QStringLiteral("/values.tsv"));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write((lines.join(u'\n') + u'\n').toUtf8());
    return file.commit();
}

} // namespace qlx::studio
