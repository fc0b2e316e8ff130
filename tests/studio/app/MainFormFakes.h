#pragma once
// Fakes of the main window's seams for the logic tests: a driver binding, a
// watcher, a hand-over queue, dialogs that play the user, charts and the
// exchange, each recording what the window asked of it.

#include "studio/app/MainFormCharts.h"
#include "studio/app/MainFormDialogs.h"
#include "studio/app/MainFormExchange.h"
#include "studio/app/MainFormLogging.h"
#include "studio/app/MainFormSeriesFiles.h"
#include "studio/app/MainFormThreads.h"
#include "studio/app/IConfigurationEditor.h"
#include "studio/app/UMeasurementExecutionForm.h"
#include "tests/studio/model/ModelTestSupport.h"
#include "tests/studio/support/FakeQLX.h"
#include "studio/model/UQLXMeasurementEvaluationConfiguration.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace qlx::studio::test {

// Who did what, in order, across the fakes (e.g. the order of destruction).
using EventLog = std::shared_ptr<QStringList>;

// The shared fake binding that also notes when it is destroyed.
class LoggedFakeQLX final : public FakeQLX {
public:
    explicit LoggedFakeQLX(EventLog log) : log_(std::move(log)) {}
    ~LoggedFakeQLX() override { *log_ += "qlx destroyed"; }

private:
    EventLog log_;
};

class FakeWatcher final : public IQLXConnectionWatcher {
public:
    explicit FakeWatcher(EventLog log) : log_(std::move(log)) {}
    ~FakeWatcher() override { *log_ += "watcher destroyed"; }
    void SetNotifications(std::function<void()> lost, std::function<void()> established) override
    {
        onLost = std::move(lost);
        onEstablished = std::move(established);
    }
    void SuspendWork() override { suspended = true; ++suspends; }
    void ResumeWork() override { suspended = false; ++resumes; }
    void TerminateAndWait() override { terminated = true; *log_ += "watcher ended"; }

    std::function<void()> onLost;
    std::function<void()> onEstablished;
    bool suspended = true;
    bool terminated = false;
    int suspends = 0;
    int resumes = 0;

private:
    EventLog log_;
};

// Queues the work; the test runs it when the user-interface thread would.
class FakeDispatcher final : public IUiThreadDispatcher {
public:
    void Post(std::function<void()> work) override { queue.push_back(std::move(work)); }
    void RunAll()
    {
        while (!queue.empty()) {
            auto work = std::move(queue.front());
            queue.pop_front();
            work();
        }
    }
    std::deque<std::function<void()>> queue;
};

class FakeMeasurementChart final : public IMeasurementChart {
public:
    IXYChartSeries& Series(int index) override { return series.at(std::size_t(index - 1)); }
    void SetSeriesLegend(int index, bool show, const QString& title) override
    {
        legend.at(std::size_t(index - 1)) = {show, title};
    }
    FakeChartSeries& at(int index) { return series.at(std::size_t(index - 1)); }
    std::vector<FakeChartSeries> series = std::vector<FakeChartSeries>(4);
    std::vector<std::pair<bool, QString>> legend = std::vector<std::pair<bool, QString>>(4, {false, QString()});
};

class FakeSummaryChart final : public ISummaryChart {
public:
    struct Line {
        int tag;
        QString title;
        std::unique_ptr<FakeChartSeries> series;
    };
    int LineCount() const override { return int(lines.size()); }
    IXYChartSeries& AddLine(int tag, const QString& title) override
    {
        lines.push_back({tag, title, std::make_unique<FakeChartSeries>()});
        return *lines.back().series;
    }
    void HoldDrawing(bool hold) override { holds += hold ? "hold" : "release"; }
    QStringList holds;
    void RemoveLastLine() override { lines.pop_back(); }
    std::vector<Line> lines;
};

// Plays the user in the windows the main window opens.
class FakeDialogs final : public IMainFormDialogs {
    class Editor final : public IConfigurationEditor {
    public:
        explicit Editor(FakeDialogs& dialogs) : dialogs_(dialogs) {}
        bool CreateNewConfiguration(std::unique_ptr<TQLXMeasurementEvaluationConfiguration>& result,
                                    const TQLXMeasurementConfigurations&) override
        {
            ++dialogs_.editorOpened;
            dialogs_.lastTemplate = nullptr;
            return save(result);
        }
        bool CreateNewConfigurationFromTemplate(std::unique_ptr<TQLXMeasurementEvaluationConfiguration>& result,
                                                const TQLXMeasurementEvaluationConfiguration& templ,
                                                const TQLXMeasurementConfigurations&) override
        {
            ++dialogs_.editorOpened;
            dialogs_.lastTemplate = &templ;
            return save(result);
        }
        void SetNewConfigurationWriter(TNewConfigurationWriter writer) override { writer_ = std::move(writer); }
        bool EditConfiguration(TQLXMeasurementEvaluationConfiguration& configuration) override
        {
            ++dialogs_.editorOpened;
            return dialogs_.editConfiguration && dialogs_.editConfiguration(configuration);
        }

    private:
        // "Save" with what newConfiguration gives; a refused write keeps the
        // editor open and the user saves again (what newConfiguration gives
        // next) up to savesAfterRefusal times, then cancels.
        bool save(std::unique_ptr<TQLXMeasurementEvaluationConfiguration>& result)
        {
            for (int attempt = 0; attempt <= dialogs_.savesAfterRefusal; ++attempt) {
                result = dialogs_.newConfiguration ? dialogs_.newConfiguration() : nullptr;
                if (!result)
                    return false;
                if (!writer_ || writer_(*result))
                    return true;
                dialogs_.refusedSaves.push_back(result->Name());
            }
            result.reset();
            return false;
        }

        FakeDialogs& dialogs_;
        TNewConfigurationWriter writer_;
    };

public:
    // The next measurements: a curve (OK) or none (aborted). An empty script
    // aborts.
    std::deque<std::optional<TDataPoints>> measurements;
    // The binding the form measures with: it holds the curve when the
    // execution dialog's timer ticks.
    FakeQLX* instrument = nullptr;
    // Runs while the execution dialog is open (e.g. the user presses "Pause").
    std::function<void()> duringMeasurement;
    int measurementsRun = 0;
    std::vector<TDisplacementResolution> resolutions;
    std::vector<QStringList> protocols;

    // The editor: what "Save" hands back; none is "Cancel".
    std::function<std::unique_ptr<TQLXMeasurementEvaluationConfiguration>()> newConfiguration;
    std::function<bool(TQLXMeasurementEvaluationConfiguration&)> editConfiguration;
    const TQLXMeasurementEvaluationConfiguration* lastTemplate = nullptr;
    int editorOpened = 0;
    // Saves of a new configuration refused by the window (the editor stayed
    // open), by name; the user tries again this often before cancelling.
    QStringList refusedSaves;
    int savesAfterRefusal = 0;

    std::function<void(TQLXStudioSettings&)> appSettings;
    QString appSettingsFolder;

    // The execution dialog with the instrument and the user: the next curve
    // is read at the first tick, or "Abort" is pressed.
    void ShowMeasurementExecution(TMeasurementExecutionForm& execution) override
    {
        ++measurementsRun;
        resolutions.push_back(execution.DisplacementResolution());
        if (duringMeasurement)
            duringMeasurement();
        std::optional<TDataPoints> next;
        if (!measurements.empty()) {
            next = std::move(measurements.front());
            measurements.pop_front();
        }
        if (!next || !instrument) {
            execution.BitBtnAbortClick();
            return;
        }
        instrument->curve = std::move(*next);
        instrument->setBit(FakeQLX::FirmnessReady, true);
        execution.QLXQueryTimerTimer();
    }
    void ShowProtocol(const QStringList& protocol) override { protocols.push_back(protocol); }
    std::unique_ptr<IConfigurationEditor> CreateConfigurationEditor(const TClassRegister&) override
    {
        return std::make_unique<Editor>(*this);
    }
    void ShowAppSettings(TQLXStudioSettings& settings, const QString& folder) override
    {
        appSettingsFolder = folder;
        if (appSettings)
            appSettings(settings);
    }
};

class FakeExchange final : public IMainFormExchange {
public:
    bool CheckSeriesStart(const QString& peer, bool alive, const TQLXMeasurementConfiguration&,
                          const TQLXStudioSettings&, std::optional<TLumoraParameters>& parameters) override
    {
        ++seriesStartChecks;
        lastPeer = peer;
        lastAlive = alive;
        parameters = lumoraParameters;
        return allowSeriesStart;
    }
    bool TransmitMeasurement(const QString& peer, const TQLXMeasurement& measurement,
                             const TQLXMeasurementConfiguration&) override
    {
        lastPeer = peer;
        transmitted.push_back(&measurement);
        return transmitSucceeds;
    }
    bool allowSeriesStart = true;
    bool transmitSucceeds = true;
    std::optional<TLumoraParameters> lumoraParameters;
    int seriesStartChecks = 0;
    QString lastPeer;
    bool lastAlive = false;
    std::vector<const TQLXMeasurement*> transmitted;
};

class FakeLogging final : public IMainFormLogging {
public:
    void LogExperiment(const TQLXMeasurementSeries& series, const TQLXMeasurementConfiguration&,
                       const TQLXStudioSettings&, const std::optional<TLumoraParameters>&,
                       QString& currentLoggingDirectory) override
    {
        loggedSeriesSizes.push_back(int(series.size()));
        if (currentLoggingDirectory.isEmpty())
            currentLoggingDirectory = seriesFolder;
    }
    void ExportSummaryData(const TQLXMeasurementSeries& series, const QString& startFolder) override
    {
        exportedSeriesSizes.push_back(int(series.size()));
        exportStartFolders += startFolder;
    }
    // The log folder the first log of a series chooses.
    QString seriesFolder = QStringLiteral("/logs/series/");
    std::vector<int> loggedSeriesSizes;
    std::vector<int> exportedSeriesSizes;
    QStringList exportStartFolders;
};

// Plays the user in the report's save dialog and the pickers of a stored
// series: a report is made at createdAt; a stored series is what opened holds.
class FakeSeriesFiles final : public IMainFormSeriesFiles {
public:
    void ReportSeries(const TReportContentMaker& makeContent, const QString& startFolder) override
    {
        reportStartFolders += startFolder;
        if (reportChosen)
            reports.push_back(makeContent(createdAt));
    }
    std::optional<TOpenedSeries> OpenSeriesFolder(const QString& startFolder) override
    {
        opens += QStringLiteral("folder at ") + startFolder;
        return opened;
    }
    std::optional<TOpenedSeries> OpenSeriesFiles(const QString& startFolder) override
    {
        opens += QStringLiteral("files at ") + startFolder;
        return opened;
    }
    bool TakeSeries(std::vector<TDataPoints> curves, const TCurveTaker& take) override
    {
        for (std::size_t i = 0; i < curves.size(); ++i) {
            if (int(i) == stopTakingAfter)
                return false;
            take(std::move(curves[i]));
        }
        return true;
    }
    bool reportChosen = true;
    int stopTakingAfter = -1; // the user stops the series after that many curves
    QDateTime createdAt{QDate(2024, 2, 1), QTime(9, 30, 0)};
    std::vector<TSeriesReportContent> reports;
    QStringList reportStartFolders;
    std::optional<TOpenedSeries> opened;
    QStringList opens;
};

} // namespace qlx::studio::test
