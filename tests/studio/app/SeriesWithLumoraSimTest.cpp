// A series as the workbench runs it, through the logging and exchange steps
// with the real exchange against lumora-sim: parameters before the first
// fruit, a log and a transfer for each, the summary at the end.

#include "studio/app/ULumoraSeriesExchange.h"
#include "studio/app/UExperimentLogging.h"
#include "studio/app/UQLXStudioSettings.h"
#include "studio/exchange/ExchangeFolder.h"
#include "studio/exchange/LumoraExchange.h"
#include "studio/exchange/StudioEndpoint.h"
#include "studio/model/UQLXMaxForceMeasurementEvaluation.h"
#include "studio/model/UQLXMeasurement.h"
#include "studio/model/UQLXMeasurementConfiguration.h"
#include "tests/studio/app/LoggingFakes.h"
#include "tests/studio/model/ModelTestSupport.h"
#include "tests/support/RecordingMessagePresenter.h"
#include "tests/tools/lumora-sim/LumoraSimProcess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <unistd.h>

namespace qlx::studio::test {
namespace {

// Reads the file as UTF-8 and splits it at CRLF, dropping empty parts. A missing or unreadable
// file gives an empty list, and a trailing CRLF leaves no empty last entry, which keeps the line
// indexes used below stable.
QStringList linesOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

TEST(SeriesWithLumoraSim, SeriesSplitByDeliveryCodeLogsTransfersAndExports)
{
    // Sets the English locale so that numbers in the logs and in the summary are written with a
    // decimal point; the text comparisons at the end depend on that.
    ScopedLocale english(QLocale::English);
    QTemporaryDir root;
    // The exchange folder lives under the temporary root and is opened for the effective user id.
    // The sim, the endpoint and TLumoraExchange all work on its ResolvedPath, so it must be usable
    // before anything starts.
    const TExchangeFolder folder = OpenExchangeFolder(root.path() + QStringLiteral("/exchange"), ::geteuid());
    ASSERT_TRUE(folder.IsUsable());
    qlx::test::LumoraSimProcess lumora;
    // The three NAME=value arguments give the sim the codes that the logs are filed under. The
    // --keep argument makes it store each transfer it takes in root/kept, and those files are
    // counted after the series.
    ASSERT_TRUE(lumora.start(folder.ResolvedPath,
                             {QStringLiteral("OBJTIMDEVDET_D__W_CONFIG_NAME=apple"), QStringLiteral("OBJDET_O_CODE=D17"),
                              QStringLiteral("OBJTIMDET_T_CODE=08:15"), QStringLiteral("--keep"),
                              root.path() + QStringLiteral("/kept"), QStringLiteral("--interval"), QStringLiteral("100")}))
        << lumora.error().toStdString();

    // The main window hears where Lumora listens.
    ManualClock time;
    TStudioEndpoint endpoint(time.clock());
    ASSERT_TRUE(endpoint.Listen(folder.ResolvedPath));
    QString lumoraEndpoint;
    QObject::connect(&endpoint, &TStudioEndpoint::LumoraIsAlive, [&](const QString& peer) { lumoraEndpoint = peer; });
    // qWaitFor runs the event loop for up to 5000 ms, which is what lets the endpoint deliver
    // LumoraIsAlive. The peer string it carries is the address that every exchange call below
    // uses.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !lumoraEndpoint.isEmpty(); }, 5000));
    EXPECT_EQ(lumoraEndpoint, lumora.endpoint());

    qlx::test::RecordingMessagePresenter messages;
    TLumoraExchange peer(folder.ResolvedPath);
    TLumoraSeriesExchange exchange(peer, messages);
    FakeFolderPicker folderPicker;
    FakeSaveFileDialog saveDialog;
    FakeProgress progress;
    TExperimentLogging logging(messages, folderPicker, saveDialog, progress, time.clock());
    TQLXStudioSettings settings;
    settings.SetLoggingDirectory(root.path() + QStringLiteral("/log"));
    settings.SetSplitBatchesOption(2);
    TQLXMeasurementConfiguration configuration;
    configuration.MeasurementEvaluation().SetName(QStringLiteral("Apple"));

    std::optional<TLumoraParameters> parameters;
    QString currentLoggingDirectory;
    // CheckSeriesStart fills parameters before the first fruit. LogExperiment then receives the
    // same parameters for every fruit, which is why the logs are filed under the sim's codes.
    ASSERT_TRUE(exchange.CheckSeriesStart(lumoraEndpoint, true, configuration, settings, parameters));
    TQLXMeasurementSeries series;
    for (int fruit = 1; fruit <= 3; ++fruit) {
        // Every fruit's curve has the x values 0.5, 1.0 and 1.5, with forces scaled by the fruit's
        // number. For example, fruit 2 gives 0.5, 1.0 and 0.8, so the summary columns can be told
        // apart.
        auto measurement = std::make_unique<TQLXMeasurement>(
            Curve({{0.5f, 0.25f * float(fruit)}, {1.0f, 0.5f * float(fruit)}, {1.5f, 0.4f * float(fruit)}}));
        measurement->AddEvaluation(std::make_shared<TQLXMaxForceMeasurementEvaluation>());
        series.push_back(std::move(measurement));
        // LogExperiment gets the whole series on each pass and sets currentLoggingDirectory. The
        // transfer that follows sends only the newest measurement.
        logging.LogExperiment(series, configuration, settings, parameters, currentLoggingDirectory);
        EXPECT_TRUE(exchange.TransmitMeasurement(lumoraEndpoint, *series.back(), configuration)) << fruit;
        // Moving the manual clock on by 20 s between fruits gives each log a distinct time-stamped
        // name, 20 s apart from the previous one.
        time.now = time.now.addSecs(20);
    }
    // No message at all means neither the exchange nor the logging reported a failure during the
    // series.
    EXPECT_EQ(messages.count(), 0);

    // With split option 2, the folder is log/ followed by the delivery code D17 and the time code
    // 08:15 given to the sim, with the colon dropped.
    const QString logFolder = root.path() + QStringLiteral("/log/D17/0815/");
    EXPECT_EQ(currentLoggingDirectory, logFolder);
    const QStringList logs = QDir(logFolder).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(logs, (QStringList{"20240131-142305-Apple.log", "20240131-142325-Apple.log", "20240131-142345-Apple.log"}));
    EXPECT_EQ(QDir(root.path() + QStringLiteral("/kept")).entryList(QDir::Files).size(), 3);
    // Expects one "took transfer" line in the sim's output for each transmitted measurement.
    EXPECT_EQ(lumora.lines().filter(QStringLiteral("took transfer")).size(), 3);

    // The dialog answer has no extension, but the file is read back as summary.csv, so the export
    // adds the extension.
    saveDialog.answer = root.path() + QStringLiteral("/summary");
    logging.ExportSummaryData(series, currentLoggingDirectory);
    const QStringList summary = linesOf(root.path() + QStringLiteral("/summary.csv"));
    // One header line plus one line per curve point: three points give four lines.
    ASSERT_EQ(summary.size(), 4);
    for (int fruit = 0; fruit < 3; ++fruit) {
        // Log data lines "1.00; 0.500" against the summary's column of that fruit.
        const QStringList log = linesOf(logFolder + logs[fruit]);
        for (int point = 0; point < 3; ++point) {
            // The first log line is not data, so point p is read from line p + 1. Log lines split
            // at "; " into x and force. Summary rows split at tabs into x followed by one force
            // column per fruit, so fruit f sits in column f + 1.
            const QStringList logged = log[point + 1].split(QStringLiteral("; "));
            const QStringList row = summary[point + 1].split(u'\t');
            EXPECT_EQ(row[0], logged[0]);
            EXPECT_EQ(row[fruit + 1], logged[1]) << "fruit " << fruit + 1 << " point " << point + 1;
        }
    }
}

} // namespace
} // namespace qlx::studio::test
