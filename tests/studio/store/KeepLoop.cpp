// qlx-history-keep-loop FILE FIRST: keeps fruits FIRST, FIRST+1, ... of one
// series in the history FILE through the store, as the workbench does, and
// prints "kept N" once fruit N is in the file. Killed by the kill test.
#include "studio/store/LocalHistoryStore.h"
#include "tests/studio/store/GeneratedHistory.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const QString file = QString::fromLocal8Bit(argv[1]);
    int next = QByteArray(argv[2]).toInt();
    const QDateTime end(QDate(2026, 10, 1), QTime(12, 0));
    const qlx::studio::THistorySeries series = qlx::test::MakeSeries(0, end);
    qlx::studio::TLocalHistoryStore store(file);
    QObject::connect(&store, &qlx::studio::IHistoryStore::MeasurementKept, [&] {
        std::printf("kept %d\n", next);
        std::fflush(stdout);
        store.KeepMeasurement(qlx::test::MakeEntry(series, ++next, 2000));
    });
    store.Start();
    store.KeepMeasurement(qlx::test::MakeEntry(series, next, 2000));
    return app.exec();
}
