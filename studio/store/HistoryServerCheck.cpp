/*
 * Opens a server connection exactly as a station would, so Open() may make or migrate the tables,
 * and turns the outcome into one status text. A failed login returns Open()'s fault and text
 * alone. A readable but not writable history (older or newer form, no right to add) gets the
 * connection line plus the reason. Otherwise the line ends by saying fruits can be sent.
 */
#include "studio/store/HistoryServerCheck.h"

#include <QSqlQuery>

namespace qlx::studio {

THistoryServerCheck CheckHistoryServer(const THistoryServerSettings& AServer, int AConnectTimeoutS)
{
    THistoryServerDatabase db(AServer, AConnectTimeoutS);
    if (!db.Open())
        return {db.Fault(), db.Error()};
    QString holds;
    {
        QSqlQuery query(db.Connection());
        // Counts only series not marked deleted; if this query fails, the count sentence is simply
        // left out of the text.
        if (query.exec(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT station) FROM series WHERE deleted_ms IS NULL"))
            && query.next()) {
            const int series = query.value(0).toInt(), stations = query.value(1).toInt();
            holds = QStringLiteral(" It holds %1 from %2.")
                        .arg(series == 1 ? QStringLiteral("1 series") : QStringLiteral("%1 series").arg(series),
                             stations == 1 ? QStringLiteral("1 station") : QStringLiteral("%1 stations").arg(stations));
        }
    }
    const QString connected =
        QStringLiteral("Connected to %1 (%2), history form %3.")
            .arg(AServer.Address(),
                 AServer.TlsMode == THistoryTlsMode::Disable ? QStringLiteral("not encrypted")
                                                             : QStringLiteral("TLS ") + TlsModeName(AServer.TlsMode))
            .arg(db.SchemaVersion())
        + holds;
    if (!db.IsWritable())
        return {db.Fault(), connected + u' ' + db.Error()};
    return {THistoryServerFault::None, connected + QStringLiteral(" Fruits can be sent to it.")};
}

} // namespace qlx::studio
