/*
 * Builds a TQLXStudioMainForm from fakes, with its known folders inside one temporary directory
 * and a saved settings file that points the data directory at a custom folder there. The
 * instrument and watcher fakes write into a shared event log and are owned by the form; the
 * fixture keeps raw pointers to them, valid only while form lives. Tests write configuration files
 * with writeConfiguration before calling start, which connects, initializes, shows and resizes the
 * window and then drops the start-up messages. The form reads the time through a lambda returning
 * now, so tests move the clock by assigning it.
 */
#pragma once
// A main window made of fakes, with its own settings and data folders and a
// few configuration files, for tests that click through the workflow.

#include "studio/app/UQLXStudioMainForm.h"
#include "studio/app/UQLXStudioSettings.h"
#include "studio/model/UQLXMaxForceMeasurementEvaluation.h"
#include "studio/model/UQLXMeasurement.h"
#include "studio/model/UQLXMeasurementConfiguration.h"
#include "studio/model/UQLXMeasurementConfigurations.h"
#include "studio/model/UQLXMeasurementSlopeToMaxEvaluation.h"
#include "studio/model/UQLXMeasurementTotalSlopeEvaluation.h"
#include "tests/studio/app/MainFormFakes.h"
#include "tests/support/RecordingMessagePresenter.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qlx::studio::test {

// A curve of n points 0.5 mm apart that rises to its maximum at two thirds.
inline TDataPoints RisingCurve(int n, float scale = 1.0f)
{
    TDataPoints points;
    for (int i = 0; i < n; ++i) {
        const float deflection = 0.5f * float(i);
        // Integer division puts the peak at index 2n/3: n = 30 gives 20, so the maximum is 4.0 at
        // 10.0 mm; n = 33 gives 22, so 4.4 at 11.0 mm.
        const int peak = 2 * n / 3;
        // Past the peak the force falls by 0.2 per step, mirroring the rise; with n = 30 the last
        // point, i = 29, is 0.2 · 11 = 2.2, so the curve stays positive.
        const float force = scale * (i <= peak ? 0.2f * float(i) : 0.2f * float(2 * peak - i));
        points.push_back({deflection, force});
    }
    return points;
}

// Evaluation kinds by a letter: M max force, S slope to max., T total slope.
inline IQLXMeasurementEvaluationPtr Evaluation(char kind, const QString& caption = {})
{
    IQLXMeasurementEvaluationPtr evaluation;
    // Any letter other than M or S, not only T, yields a total-slope evaluation.
    if (kind == 'M')
        evaluation = std::make_shared<TQLXMaxForceMeasurementEvaluation>();
    else if (kind == 'S')
        evaluation = std::make_shared<TQLXMeasurementSlopeToMaxEvaluation>();
    else
        evaluation = std::make_shared<TQLXMeasurementTotalSlopeEvaluation>();
    evaluation->SetCaption(caption);
    return evaluation;
}

inline std::unique_ptr<TQLXMeasurementEvaluationConfiguration>
EvaluationConfiguration(const QString& name, const QString& kinds, TDisplacementResolution resolution = dr01)
{
    auto configuration = std::make_unique<TQLXMeasurementEvaluationConfiguration>();
    configuration->SetName(name);
    configuration->SetDisplacementResolution(resolution);
    // Each character adds one evaluation in order, so "MST" gives max force, slope to max. and
    // total slope; a repeated letter adds a repeated evaluation and an empty string adds none.
    for (QChar kind : kinds)
        configuration->Evaluations().push_back(Evaluation(char(kind.unicode())));
    return configuration;
}

// The constructor only builds the form and its folders; connecting and showing are left to start,
// so tests can write configurations in between.
class MainFormTest : public ::testing::Test {
protected:
    explicit MainFormTest(const QStringList& arguments = {QStringLiteral("QLXStudio")})
    {
        // The raw pointers are taken before the unique_ptrs are moved into the form's parts below.
        auto qlxObject = std::make_unique<LoggedFakeQLX>(log);
        auto watcherObject = std::make_unique<FakeWatcher>(log);
        qlx = qlxObject.get();
        // The dialogs fake gets the same instrument the form will own.
        dialogs.instrument = qlx;
        watcher = watcherObject.get();
        // The link is open before the form exists, so a form is connected unless a test closes the
        // link.
        qlx->setBit(FakeQLX::LinkOpen, true);
        // The hook logs the watcher's state at "Setup" for the setup test, and throws at "Back"
        // when failBack is set, to test the stamp-top failure path.
        qlx->beforeCall = [this](const std::string& operation) {
            if (operation == "Setup")
                *log += QString("setup, watcher %1").arg(watcher->suspended ? "suspended" : "running");
            if (operation == "Back" && failBack)
                throw std::runtime_error("stamp stuck");
        };
        form = std::make_unique<TQLXStudioMainForm>(TQLXStudioMainFormParts{
            std::move(qlxObject), std::move(watcherObject), dispatcher, messages, dialogs, measurementChart,
            summaryChart, exchange, logging, seriesFiles, QStringLiteral("11.8.18.0"), arguments,
            TKnownFolders{folder.path() + "/appdata", folder.path() + "/shared", folder.path() + "/user"},
            [this] { return now; }});
        dataDirectory = folder.path() + "/data/";
        QDir().mkpath(dataDirectory);
        // The settings folder must exist before SaveToFile can write the settings file into it.
        QDir().mkpath(form->AppSettingsFolder());
        form->Settings().SetDataDirectoryOption(ddoCustom);
        form->Settings().SetDataDirectory(dataDirectory);
        // Saving makes the custom data directory part of the settings file, where a later load
        // from SettingsFilename finds it.
        form->Settings().SaveToFile(form->SettingsFilename());
    }

    // Writes a configuration file into the data folder.
    void writeConfiguration(std::unique_ptr<TQLXMeasurementEvaluationConfiguration> evaluation,
                            const QString& comment = {})
    {
        // An empty comment is the default; the device configuration is a default-constructed one.
        evaluation->SetComment(comment);
        TQLXMeasurementConfiguration configuration(std::move(evaluation), std::make_unique<TQLXDeviceConfiguration>());
        configuration.WriteToFolder(dataDirectory);
    }

    // Start-up as the program does it, with the configurations written so far.
    void start(bool connected = true)
    {
        // The link state is set before QLXConnect so the connection attempt sees it.
        qlx->setBit(FakeQLX::LinkOpen, connected);
        form->QLXConnect();
        form->Initialize();
        // Any start-up messages, such as a small-screen warning, are dropped by the clear below,
        // so tests see only their own messages.
        form->FormShow(768);
        form->FormResize(640);
        messages.clear();
    }

    // Measures one fruit with "ONE".
    void measureOne(TDataPoints points)
    {
        // The dialogs fake hands out the queued curves in order, so pushing one scripts the
        // measurement the click runs.
        dialogs.measurements.push_back(std::move(points));
        form->BitBtnOneMeasurementClick();
    }

    QStringList texts() const
    {
        // Texts of every shown message, in the order shown.
        QStringList result;
        for (const UserMessage& message : messages.shown())
            result += message.text;
        return result;
    }

    // Declared first, so its path exists when other members and derived fixtures build paths from
    // it.
    QTemporaryDir folder;
    QString dataDirectory;
    // Shared so the fixture and both logging fakes append to one list.
    EventLog log = std::make_shared<QStringList>();
    qlx::test::ScopedRecordingPresenter recorder; // also for the settings file's messages
    // A reference into recorder, valid as long as recorder lives.
    qlx::test::RecordingMessagePresenter& messages = *recorder;
    FakeDispatcher dispatcher;
    FakeDialogs dialogs;
    FakeMeasurementChart measurementChart;
    FakeSummaryChart summaryChart;
    FakeExchange exchange;
    FakeLogging logging;
    FakeSeriesFiles seriesFiles;
    // A fixed start time; tests step it with addMSecs or addSecs.
    QDateTime now = QDateTime(QDate(2024, 1, 31), QTime(14, 23, 5));
    LoggedFakeQLX* qlx = nullptr;
    // Read by the beforeCall hook each time "Back" is called.
    bool failBack = false;
    FakeWatcher* watcher = nullptr;
    // Declared last, so the form is destroyed before the fakes it was given.
    std::unique_ptr<TQLXStudioMainForm> form;
};

} // namespace qlx::studio::test
