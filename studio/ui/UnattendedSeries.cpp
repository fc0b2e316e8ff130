#include "studio/ui/UnattendedSeries.h"

#include "studio/app/UQLXStudioSettings.h"
#include "studio/binding/IQLX.h"
#include "studio/model/UQLXMeasurement.h"
#include "studio/ui/MeasurementChartView.h"
#include "studio/ui/QLXStudioMainWindow.h"
#include "studio/ui/SummaryChartView.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSaveFile>
#include <QTimer>

namespace qlx::studio::ui {

UnattendedSeries::UnattendedSeries(QLXStudioMainWindow& AWindow, IQLX& AQLX, QString AFolder)
    : FWindow(AWindow)
    , FQLX(AQLX)
    , FFolder(std::move(AFolder))
{
}

void UnattendedSeries::start()
{
    auto* poll = new QTimer(this);
    auto* waited = new QElapsedTimer;
    waited->start();
    connect(poll, &QTimer::timeout, this, [this, poll, waited] {
        if (!FQLX.Responding() && waited->elapsed() < 20000)
            return;
        poll->stop();
        delete waited;
        run();
    });
    poll->start(50);
}

void UnattendedSeries::run()
{
    auto* all = FWindow.findChild<QPushButton*>(QStringLiteral("BitBtnAllMeasurements"));
    if (all && all->isEnabled())
        all->click(); // returns when the series has ended or paused
    FWindow.measurementChart().flush();
    FWindow.summaryChart().flush();
    QCoreApplication::processEvents();
    TQLXStudioMainForm& form = FWindow.form();
    const bool complete = !form.MeasurementSeries().empty()
        && int(form.MeasurementSeries().size()) >= int(form.Settings().FruitsToMeasure());
    QDir().mkpath(FFolder);
    const bool pictured = FWindow.grab().save(FFolder + QStringLiteral("/main-window.png"));
    FSucceeded = complete && pictured && writeValues();
    FWindow.close();
}

bool UnattendedSeries::writeValues() const
{
    const auto& series = FWindow.form().MeasurementSeries();
    QStringList lines;
    QStringList header{QStringLiteral("Fruit")};
    for (const IQLXMeasurementEvaluationPtr& evaluation : series.front()->Evaluations())
        for (const TQLXMeasurementEvaluationValue& value : evaluation->GetValues())
            header += QStringLiteral("%1 [%2]").arg(value.ValueName, value.ValueUnit);
    lines += header.join(u'\t');
    for (std::size_t fruit = 0; fruit < series.size(); ++fruit) {
        QStringList row{QString::number(fruit + 1)};
        for (const IQLXMeasurementEvaluationPtr& evaluation : series[fruit]->Evaluations())
            for (const TQLXMeasurementEvaluationValue& value : evaluation->GetValues())
                row += value.Value;
        lines += row.join(u'\t');
    }
    QSaveFile file(FFolder + QStringLiteral("/values.tsv"));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write((lines.join(u'\n') + u'\n').toUtf8());
    return file.commit();
}

} // namespace qlx::studio::ui
