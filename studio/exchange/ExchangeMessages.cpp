/*
 * Turns JSON objects into the exchange's typed messages and back. Each parser accepts an object
 * only when its "message" member names the expected message and the members it needs have the
 * right kind; otherwise it returns none. Each writer builds an object and serialises it compactly
 * as one line ended by a line feed, the form the line framer splits on. Integer members pass only
 * as whole, finite numbers within ±2^53, so toInteger returns the exact value.
 */
#include "studio/exchange/ExchangeMessages.h"

#include <QJsonDocument>
#include <QJsonValue>
#include <cmath>

namespace qlx::studio {
namespace {

const QString MessageKey = QStringLiteral("message");
const QString WParamKey = QStringLiteral("wParam");
const QString LParamKey = QStringLiteral("lParam");

bool isMessage(const QJsonObject& object, const char* name)
{
    // A missing or non-string "message" never matches, so an object whose message is a number is
    // refused.
    const QJsonValue value = object.value(MessageKey);
    return value.isString() && value.toString() == QLatin1String(name);
}

// Numbers of the exchange are integers; 1.5 or 1e300 is no member value.
std::optional<qint64> integerMember(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // 2^53 bounds the range where a double holds every integer exactly. For example, 1.5 fails the
    // floor test, 1e300 fails the bound, NaN and infinity fail isfinite, and 8580.0 passes and
    // becomes 8580.
    if (!std::isfinite(number) || std::floor(number) != number || std::fabs(number) > 9007199254740992.0)
        return std::nullopt;
    return value.toInteger();
}

QByteArray line(const QJsonObject& object)
{
    // Compact output puts no line feed inside the object, so the appended one is the only one and
    // ends the line.
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

} // namespace

std::optional<TLumoraIsAliveMessage> ParseLumoraIsAlive(const QJsonObject& AObject)
{
    const QJsonValue peer = AObject.value(WParamKey);
    // An empty peer path is refused along with a missing or non-string one.
    if (!isMessage(AObject, "CM_LMimHere2") || !peer.isString() || peer.toString().isEmpty())
        return std::nullopt;
    return TLumoraIsAliveMessage{peer.toString()};
}

std::optional<TCopyDataMessage> ParseCopyData(const QJsonObject& AObject)
{
    const QJsonValue record = AObject.value(LParamKey);
    if (!isMessage(AObject, "WM_COPYDATA") || !record.isObject())
        return std::nullopt;
    const QJsonObject copyData = record.toObject();
    const std::optional<qint64> identifier = integerMember(copyData, QStringLiteral("dwData"));
    const QJsonValue text = copyData.value(QStringLiteral("text"));
    if (!identifier || !text.isString())
        return std::nullopt;
    QString data = text.toString();
    const qsizetype end = data.indexOf(QChar(u'\0'));
    if (end >= 0)
        data.truncate(end);
    return TCopyDataMessage{*identifier, data};
}

std::optional<TCallResult> ParseCallResult(const QJsonObject& AObject)
{
    // Any object with an integer "result" member counts; no "message" member is checked here.
    const std::optional<qint64> result = integerMember(AObject, QStringLiteral("result"));
    if (!result)
        return std::nullopt;
    return TCallResult{*result};
}

QByteArray ParameterRequestLine(const QString& AReceiverPath)
{
    // The receiver's endpoint path goes in lParam and wParam is 0.
    return line({{MessageKey, QStringLiteral("CM_QLXStudioParameterRequestMessage")},
                 {WParamKey, 0},
                 {LParamKey, AReceiverPath}});
}

QByteArray ResultTransferLine(quint32 ATransferNumber)
{
    // The number is widened to qint64 so the whole unsigned 32-bit range is written as given, with
    // no change of sign.
    return line({{MessageKey, QStringLiteral("CM_QLXStudioMessage")},
                 {WParamKey, qint64(ATransferNumber)},
                 {LParamKey, 0}});
}

QByteArray CallResultLine(qint64 AResult)
{
    return line({{QStringLiteral("result"), AResult}});
}

} // namespace qlx::studio
