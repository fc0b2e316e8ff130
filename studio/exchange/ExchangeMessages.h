#pragma once
// The messages of the data exchange with Lumora as typed values: each line
// on a connection is one JSON object; these read the objects the workbench
// expects and write the ones it sends.

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace qlx::studio {

// The data identifier of a parameter answer and the answer by which Lumora
// takes a result.
constexpr qint64 LumoraDataIdentifier = 8580;

// "CM_LMimHere2": the peer is alive; wParam is where it listens, its
// messaging window (on Linux the path of its endpoint).
struct TLumoraIsAliveMessage {
    QString LumoraMessagingWindowHandle;
};

// "WM_COPYDATA" with its copy-data record; the text ends before its first NUL.
struct TCopyDataMessage {
    qint64 DataIdentifier = 0;
    QString Text;
};

// {"result":<integer>}: the answer to a message that waits for one.
struct TCallResult {
    qint64 Result = 0;
};

// None when the object is not that message or lacks a member it needs.
std::optional<TLumoraIsAliveMessage> ParseLumoraIsAlive(const QJsonObject& AObject);
std::optional<TCopyDataMessage> ParseCopyData(const QJsonObject& AObject);
std::optional<TCallResult> ParseCallResult(const QJsonObject& AObject);

// Whole lines, line feed included.
QByteArray ParameterRequestLine(const QString& AReceiverPath);
QByteArray ResultTransferLine(quint32 ATransferNumber);
QByteArray CallResultLine(qint64 AResult);

} // namespace qlx::studio
