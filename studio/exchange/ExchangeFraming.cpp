#include "studio/exchange/ExchangeFraming.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace qlx::studio {

bool TLineFramer::Append(const QByteArray& ABytes)
{
    // Lines already handed out go before the buffer grows again.
    FBuffer.remove(0, FStart);
    FLastLine -= FStart;
    FStart = 0;
    qsizetype end = FBuffer.size();
    FBuffer += ABytes;
    while ((end = FBuffer.indexOf('\n', end)) >= 0) {
        if (end - FLastLine > MaxLineBytes)
            return false;
        FLastLine = ++end;
    }
    return FBuffer.size() - FLastLine <= MaxLineBytes;
}

std::optional<QByteArray> TLineFramer::NextLine()
{
    if (FStart >= FLastLine)
        return std::nullopt;
    const qsizetype end = FBuffer.indexOf('\n', FStart);
    QByteArray line = FBuffer.mid(FStart, end - FStart);
    FStart = end + 1;
    return line;
}

std::optional<QJsonObject> ParseMessageLine(const QByteArray& ALine)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(ALine, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

} // namespace qlx::studio
