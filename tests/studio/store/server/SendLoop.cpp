// qlx-history-send-loop STATE DATABASE USER PASSWORD FILE FIRST: a station
// that keeps fruits FIRST, FIRST+1, ... of one series through a store that
// sends them to the test server, as the workbench does, and prints "kept N"
// once fruit N is in its local file and "sent N" once the server holds it.
// Killed by the kill test.
#include "studio/store/HistoryServerPasswords.h"
#include "studio/store/ServerHistoryStore.h"
#include "tests/studio/store/GeneratedHistory.h"
#include "tests/studio/store/server/HistoryTestServer.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    using namespace qlx::studio;
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 7)
        return 2;
    QString reason;
    const std::optional<qlx::test::THistoryTestServer> server = qlx::test::ReadTestServer(args[1], reason);
    if (!server)
        return 3;
    THistoryServerSettings settings;
    settings.Host = server->Host;
    settings.Port = server->Port;
    settings.Database = args[2];
    settings.User = args[3];
    settings.TlsMode = THistoryTlsMode::Disable;
    RememberHistoryServerPassword(settings, args[4]);
    int next = args[6].toInt();
    const THistorySeries series = qlx::test::MakeSeries(0, QDateTime(QDate(2026, 10, 1), QTime(12, 0)));
    TServerHistoryStore store(args[5], settings, 50, 5);
    QObject::connect(&store, &IHistoryStore::MeasurementKept, [&] {
        std::printf("kept %d\n", next);
        std::fflush(stdout);
        store.KeepMeasurement(qlx::test::MakeEntry(series, ++next, 2000));
    });
    QObject::connect(&store, &TServerHistoryStore::MeasurementSent, [&](const QUuid& AId) {
        for (int index = 1; index <= next; ++index)
            if (QUuid::createUuidV5(series.Id, QString::number(index)) == AId) {
                std::printf("sent %d\n", index);
                std::fflush(stdout);
            }
    });
    store.Start();
    store.KeepMeasurement(qlx::test::MakeEntry(series, next, 2000));
    return app.exec();
}
