#include "studio/ui/UnattendedSeries.h"

#include "studio/app/UQLXStudioSettings.h"
#include "studio/binding/IQLX.h"
#include "studio/model/UQLXMeasurement.h"
#include "studio/ui/MeasurementChartView.h"
#include "studio/ui/QLXStudioMainWindow.h"
#include "studio/ui/SummaryChartView.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QTimer>

#include <cstdio>

namespace qlx::studio::ui {
namespace {

// Lumora announces itself at least once a second while it runs.
constexpr qint64 LumoraAnnouncementWaitMs = 1500;
constexpr qint64 InstrumentWaitMs = 20000;

} // namespace

UnattendedSeries::UnattendedSeries(QLXStudioMainWindow& AWindow, IQLX& AQLX, QString AFolder)
    : FWindow(AWindow)
    , FQLX(AQLX)
    , FFolder(std::move(AFolder))
{
}

void UnattendedSeries::start()
{
    // The save dialog is answered through its widgets, which a desktop's
    // own dialog would not have.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    FWindow.installEventFilter(this);
    auto* poll = new QTimer(this);
    FWaited.start();
    connect(poll, &QTimer::timeout, this, [this, poll] {
        if (!ready() && FWaited.elapsed() < InstrumentWaitMs)
            return;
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
    const auto* transmit = FWindow.findChild<QPushButton*>(QStringLiteral("BitBtnTransmitToLumora"));
    const bool lumoraHeard = transmit && transmit->isVisibleTo(&FWindow);
    return lumoraHeard || FWaited.elapsed() >= LumoraAnnouncementWaitMs;
}

void UnattendedSeries::run()
{
    auto* all = FWindow.findChild<QPushButton*>(QStringLiteral("BitBtnAllMeasurements"));
    if (all && all->isEnabled())
        all->click(); // returns when the series has ended or paused
    TQLXStudioMainForm& form = FWindow.form();
    const bool complete = !form.MeasurementSeries().empty()
        && int(form.MeasurementSeries().size()) >= int(form.Settings().FruitsToMeasure());
    QDir().mkpath(FFolder);
    const bool exported = complete && exportSummary();
    FWindow.measurementChart().flush();
    FWindow.summaryChart().flush();
    QCoreApplication::processEvents();
    const bool pictured = FWindow.grab().save(FFolder + QStringLiteral("/main-window.png"));
    FSucceeded = complete && exported && pictured && writeValues();
    FWindow.close();
}

bool UnattendedSeries::exportSummary()
{
    auto* exportButton = FWindow.findChild<QPushButton*>(QStringLiteral("BitBtnExportSummaryData"));
    if (!exportButton || !exportButton->isEnabled())
        return false;
    const QString fileName = FFolder + QStringLiteral("/summary.csv");
    QFile::remove(fileName); // of an earlier run; the dialog would ask before replacing it
    // The save dialog opens inside the click: its file name is typed and
    // "Save" pressed, as a user would.
    QTimer answer;
    connect(&answer, &QTimer::timeout, this, [&answer, &fileName] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        answer.stop();
        dialog->selectFile(fileName);
        if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name->setText(fileName);
        const auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        for (QAbstractButton* button : buttons ? buttons->buttons() : QList<QAbstractButton*>())
            if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
                return button->click();
        QMetaObject::invokeMethod(dialog, "accept");
    });
    answer.start(50);
    exportButton->click();
    answer.stop();
    return QFileInfo::exists(fileName);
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
                row += value.Value.Text();
        lines += row.join(u'\t');
    }
    QSaveFile file(FFolder + QStringLiteral("/values.tsv"));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write((lines.join(u'\n') + u'\n').toUtf8());
    return file.commit();
}

} // namespace qlx::studio::ui
