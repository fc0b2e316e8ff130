// A process keeps fruits in the history and is killed (SIGKILL) at random
// moments: after every kill the file opens, passes SQLite's own check, and
// holds every fruit the process had reported kept, each whole, with the
// series' count of fruits and its values agreeing with them.
#include "studio/store/CurveBlob.h"
#include "studio/store/HistoryDatabase.h"
#include "studio/store/HistoryQueries.h"
#include "tests/studio/store/GeneratedHistory.h"

#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <random>

using namespace qlx::studio;

TEST(KilledKeeping, LosesAtMostTheFruitBeingWritten)
{
    constexpr int Kills = 25;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("history.sqlite"));
    const THistorySeries series = qlx::test::MakeSeries(0, QDateTime(QDate(2026, 10, 1), QTime(12, 0)));
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("random seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pause(0, 30000); // microseconds after the first fruit kept
    int reported = 0; // the last fruit a killed process reported kept
    int stored = 0;
    for (int kill = 0; kill < Kills; ++kill) {
        QProcess keeper;
        keeper.start(QStringLiteral(QLX_KEEP_LOOP_PATH), {path, QString::number(stored + 1)});
        ASSERT_TRUE(keeper.waitForReadyRead(10000)) << keeper.errorString().toStdString();
        QThread::usleep(unsigned(pause(random)));
        keeper.kill();
        ASSERT_TRUE(keeper.waitForFinished(10000));
        const QByteArray output = keeper.readAllStandardOutput();
        // A line the kill cut short says nothing.
        QList<QByteArray> lines = output.left(output.lastIndexOf('\n')).split('\n');
        reported = lines.back().mid(5).toInt();
        ASSERT_GT(reported, stored) << lines.back().toStdString();

        THistoryDatabase db(path, 1000);
        ASSERT_TRUE(db.Open()) << db.Error().toStdString();
        QSqlQuery check(db.Connection());
        ASSERT_TRUE(check.exec(QStringLiteral("PRAGMA integrity_check")) && check.next());
        EXPECT_EQ(check.value(0).toString(), QStringLiteral("ok"));
        const std::optional<THistoryStoredSeries> kept = LoadHistorySeries(db.Connection(), series.Id);
        ASSERT_TRUE(kept);
        stored = int(kept->Measurements.size());
        // Every reported fruit, and at most the one being written beyond.
        ASSERT_GE(stored, reported);
        ASSERT_LE(stored, reported + 1);
        for (int index = 1; index <= stored; ++index) {
            const THistoryMeasurement& measurement = kept->Measurements[std::size_t(index - 1)];
            ASSERT_EQ(measurement.Index, index);
            ASSERT_EQ(measurement.Points.size(), 2000u);
            ASSERT_EQ(measurement.Results.size(), 4u);
        }
        const std::vector<THistorySeriesSummary> summary = FindHistorySeries(db.Connection(), {});
        ASSERT_EQ(summary.size(), 1u);
        EXPECT_EQ(summary[0].Fruits, stored);
        EXPECT_EQ(summary[0].Values[0].Count, stored);
    }
}
