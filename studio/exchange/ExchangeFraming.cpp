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

namespace {

// The length of the UTF-8 sequence at APos, or 0 when it is not one of a
// code point in strict UTF-8 (no overlong forms, no surrogates, nothing
// beyond U+10FFFF).
qsizetype Utf8SequenceLength(const QByteArray& AText, qsizetype APos)
{
    const auto byte = [&](qsizetype i) { return i < AText.size() ? uchar(AText[i]) : 0u; };
    const auto continuation = [&](qsizetype i) { return (byte(i) & 0xC0) == 0x80; };
    const uint lead = byte(APos);
    if (lead >= 0xC2 && lead <= 0xDF)
        return continuation(APos + 1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        const uint second = byte(APos + 1);
        if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F))
            return 0; // overlong, or a surrogate
        return continuation(APos + 1) && continuation(APos + 2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const uint second = byte(APos + 1);
        if ((lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F))
            return 0; // overlong, or beyond U+10FFFF
        return continuation(APos + 1) && continuation(APos + 2) && continuation(APos + 3) ? 4 : 0;
    }
    return 0;
}

int HexValue(char AChar)
{
    if (AChar >= '0' && AChar <= '9')
        return AChar - '0';
    if (AChar >= 'a' && AChar <= 'f')
        return AChar - 'a' + 10;
    if (AChar >= 'A' && AChar <= 'F')
        return AChar - 'A' + 10;
    return -1;
}

// The code unit of "\uXXXX" at APos, or -1.
int EscapedUnit(const QByteArray& AText, qsizetype APos)
{
    if (APos + 6 > AText.size() || AText[APos] != '\\' || AText[APos + 1] != 'u')
        return -1;
    int unit = 0;
    for (qsizetype i = APos + 2; i < APos + 6; ++i) {
        const int digit = HexValue(AText[i]);
        if (digit < 0)
            return -1;
        unit = unit * 16 + digit;
    }
    return unit;
}

} // namespace

bool IsStrictJsonText(const QByteArray& ALine)
{
    bool inString = false;
    for (qsizetype i = 0; i < ALine.size();) {
        const uchar c = uchar(ALine[i]);
        if (!inString) {
            // Outside strings only ASCII tokens and JSON's four blanks:
            // no NUL, no byte order mark, no other control character.
            if (c >= 0x80 || (c < 0x20 && c != ' ' && c != '\t' && c != '\n' && c != '\r'))
                return false;
            inString = c == '"';
            ++i;
        } else if (c == '"') {
            inString = false;
            ++i;
        } else if (c < 0x20) {
            return false; // a raw control character, NUL included
        } else if (c >= 0x80) {
            const qsizetype length = Utf8SequenceLength(ALine, i);
            if (length == 0)
                return false;
            i += length;
        } else if (c == '\\') {
            const int unit = EscapedUnit(ALine, i);
            if (unit < 0) {
                i += 2; // another escape; the parser checks it
            } else if (unit >= 0xD800 && unit <= 0xDBFF) {
                const int low = EscapedUnit(ALine, i + 6);
                if (low < 0xDC00 || low > 0xDFFF)
                    return false; // a high surrogate without its low half
                i += 12;
            } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
                return false; // a low surrogate alone
            } else {
                i += 6;
            }
        } else {
            ++i;
        }
    }
    return !inString;
}

std::optional<QJsonObject> ParseMessageLine(const QByteArray& ALine)
{
    if (!IsStrictJsonText(ALine))
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(ALine, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

} // namespace qlx::studio
