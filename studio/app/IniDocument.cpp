/*
 * Holds an INI file as a vector of lines, each with its own line ending, so that unchanged lines
 * give back their exact bytes. FromBytes takes off a UTF-8 byte order mark and refuses control
 * bytes or invalid UTF-8. It then splits the text into lines and classifies each one as a section
 * header, a key or other text. Every read and write goes through Find, which walks the lines for
 * the first matching key and for the place where a new key of that section belongs. WriteString
 * then rewrites that key's line, inserts a new line, or appends a new section, and ToBytes joins
 * the text and endings again.
 */
#include "studio/app/IniDocument.h"

#include <QStringDecoder>
#include <limits>

namespace qlx::studio {
namespace {

// The UTF-8 byte order mark: FromBytes notes it in FByteOrderMark so that ToBytes writes it back.
const QByteArray ByteOrderMark("\xEF\xBB\xBF");
// Used only for lines this code adds; existing lines keep their own ending.
const QString NewLine = QStringLiteral("\r\n");

// In the file: line ends and tabs only.
bool IsForbiddenControl(char16_t c)
{
    // Tested on raw bytes, so the bytes of UTF-8 sequences (0x80 and above) pass; NUL fails.
    return c < 0x20 && c != u'\t' && c != u'\r' && c != u'\n';
}

bool IsComment(const QString& ATrimmed)
{
    return ATrimmed.startsWith(u';') || ATrimmed.startsWith(u'#');
}

QString Unquoted(const QString& AValue)
{
    // "'abc'" gives abc, but "\"abc'" and a lone quote stay as they are; only one outer pair comes
    // off.
    if (AValue.size() >= 2 && (AValue.front() == u'"' || AValue.front() == u'\'') && AValue.back() == AValue.front())
        return AValue.mid(1, AValue.size() - 2);
    return AValue;
}

// The text that reads back as AValue.
QString Encoded(const QString& AKey, const QString& AValue)
{
    for (const QChar c : AValue) {
        if (c.unicode() < 0x20 && c != u'\t')
            throw EQLXError(QStringLiteral("The value of %1 holds a line break or a control character.").arg(AKey));
    }
    // Quoting is needed where Value's trim or unquote would change the text: " a" is written as
    // "\" a\"", and "'x'" as "\"'x'\"", which reads back as 'x'.
    if (AValue.trimmed() != AValue || Unquoted(AValue) != AValue)
        return u'"' + AValue + u'"';
    return AValue;
}

std::optional<std::int32_t> ParseDigits(QStringView ADigits, int ABase, bool ANegative)
{
    if (ADigits.isEmpty())
        return std::nullopt;
    // The check after each digit keeps value far from 64-bit overflow. Decimal allows 2147483648
    // only when negative, so "-2147483648" fits.
    const std::uint64_t limit = ABase == 16 ? 0xFFFFFFFFull
                                            : std::uint64_t(std::numeric_limits<std::int32_t>::max()) + ANegative;
    std::uint64_t value = 0;
    for (const QChar c : ADigits) {
        const char16_t u = c.unicode();
        const int digit = u >= u'0' && u <= u'9'                  ? u - u'0'
                          : ABase == 16 && u >= u'a' && u <= u'f' ? u - u'a' + 10
                          : ABase == 16 && u >= u'A' && u <= u'F' ? u - u'A' + 10
                                                                  : -1;
        if (digit < 0)
            return std::nullopt;
        value = value * std::uint64_t(ABase) + std::uint64_t(digit);
        if (value > limit)
            return std::nullopt;
    }
    // Hexadecimal wraps into 32 bits, as the platform's reading does.
    const auto bits = std::uint32_t(ANegative ? 0u - std::uint32_t(value) : std::uint32_t(value));
    return std::int32_t(bits);
}

} // namespace

std::optional<std::int32_t> ParseIniInteger(const QString& AText)
{
    QStringView rest(AText);
    bool negative = false;
    // The sign comes before any prefix, so "-$10" is -16; blanks are not skipped, so " 5" fails.
    if (rest.startsWith(u'-') || rest.startsWith(u'+')) {
        negative = rest.front() == u'-';
        rest = rest.mid(1);
    }
    if (rest.startsWith(u'$'))
        return ParseDigits(rest.mid(1), 16, negative);
    // "0x" with no digits reaches ParseDigits empty and gives nothing.
    if (rest.startsWith(u"0x", Qt::CaseInsensitive))
        return ParseDigits(rest.mid(2), 16, negative);
    return ParseDigits(rest, 10, negative);
}

IniDocument::Line IniDocument::Classified(QString AText, QString AEnding)
{
    Line line;
    line.text = std::move(AText);
    line.ending = std::move(AEnding);
    // The trimmed text only decides the kind. The name and the "=" position come from the
    // untrimmed text, so WriteString can keep the line's indentation.
    const QString trimmed = line.text.trimmed();
    if (trimmed.isEmpty() || IsComment(trimmed))
        return line;
    if (trimmed.startsWith(u'[')) {
        // "[name]"; an unclosed bracket makes no section.
        const qsizetype close = trimmed.indexOf(u']');
        if (close >= 0) {
            line.kind = Line::Section;
            // The name is case folded for Find, so "[ Main ]" matches "main".
            line.name = trimmed.mid(1, close - 1).trimmed().toCaseFolded();
        }
        return line;
    }
    // A line without "=", or with nothing before it, stays plain text and is never found as a key.
    const qsizetype equals = line.text.indexOf(u'=');
    const QString name = equals < 0 ? QString() : line.text.left(equals).trimmed();
    if (!name.isEmpty()) {
        line.kind = Line::Key;
        line.name = name.toCaseFolded();
        line.equals = equals;
    }
    return line;
}

IniDocument IniDocument::FromBytes(const QByteArray& ABytes)
{
    IniDocument document;
    QByteArrayView bytes(ABytes);
    if (bytes.startsWith(ByteOrderMark)) {
        document.FByteOrderMark = true;
        bytes = bytes.sliced(ByteOrderMark.size());
    }
    for (const char c : bytes) {
        if (IsForbiddenControl(static_cast<unsigned char>(c)))
            throw EIniNotText(QStringLiteral("The file holds control characters: it is not a text file."));
    }
    // The mark was taken off above; a second one is text and stays.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw EIniNotText(QStringLiteral("The file is not UTF-8 text."));

    qsizetype start = 0;
    // A CR LF pair, a lone LF and a lone CR each end a line. "a\r\nb\rc" gives three lines with
    // the endings "\r\n", "\r" and "". A final line break adds no empty line, and empty input
    // gives no lines.
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        qsizetype next = end;
        if (next < text.size())
            next += text[next] == u'\r' && next + 1 < text.size() && text[next + 1] == u'\n' ? 2 : 1;
        document.FLines.push_back(Classified(text.mid(start, end - start), text.mid(end, next - end)));
        start = next;
    }
    return document;
}

QByteArray IniDocument::ToBytes() const
{
    QString text;
    for (const Line& line : FLines)
        text += line.text + line.ending;
    // With no line changed, the output equals the input bytes.
    return (FByteOrderMark ? ByteOrderMark : QByteArray()) + text.toUtf8();
}

IniDocument::Place IniDocument::Find(const QString& ASection, const QString& AKey) const
{
    const QString section = ASection.toCaseFolded();
    const QString key = AKey.toCaseFolded();
    Place place;
    bool inSection = false;
    bool firstBlockPassed = false;
    for (std::size_t i = 0; i < FLines.size(); ++i) {
        const Line& line = FLines[i];
        if (line.kind == Line::Section) {
            if (inSection)
                firstBlockPassed = true;
            inSection = line.name == section;
            if (inSection && !place.insertAt)
                place.insertAt = i + 1;
            continue;
        }
        if (!inSection || line.kind != Line::Key)
            continue;
        if (!firstBlockPassed)
            place.insertAt = i + 1;
        // Only the first match counts; later duplicates are ignored.
        if (!place.key && line.name == key)
            place.key = i;
    }
    return place;
}

std::optional<QString> IniDocument::Value(const QString& ASection, const QString& AKey) const
{
    const Place place = Find(ASection, AKey);
    if (!place.key)
        return std::nullopt;
    const Line& line = FLines[*place.key];
    // For "k = \"a b\" " the value is a b.
    return Unquoted(line.text.mid(line.equals + 1).trimmed());
}

QString IniDocument::ReadString(const QString& ASection, const QString& AKey, const QString& ADefault) const
{
    return Value(ASection, AKey).value_or(ADefault);
}

std::int32_t IniDocument::ReadInteger(const QString& ASection, const QString& AKey, std::int32_t ADefault) const
{
    const std::optional<QString> text = Value(ASection, AKey);
    if (!text)
        return ADefault;
    return ParseIniInteger(*text).value_or(ADefault);
}

bool IniDocument::ReadBool(const QString& ASection, const QString& AKey, bool ADefault) const
{
    // Any nonzero number reads as true; an unparsable value gives the default.
    return ReadInteger(ASection, AKey, ADefault ? 1 : 0) != 0;
}

void IniDocument::WriteString(const QString& ASection, const QString& AKey, const QString& AValue)
{
    const QString value = Encoded(AKey, AValue);
    const Place place = Find(ASection, AKey);
    if (place.key) {
        // Everything up to the value stays as the file had it.
        Line& line = FLines[*place.key];
        // The blanks after "=" are kept, so "k = old" becomes "k = new".
        qsizetype valueStart = line.equals + 1;
        while (valueStart < line.text.size() && line.text[valueStart].isSpace())
            ++valueStart;
        line.text = line.text.left(valueStart) + value;
        return;
    }
    // The key is written as the caller spelled it, not case folded.
    const Line keyLine = Classified(AKey + u'=' + value, NewLine);
    if (place.insertAt) {
        // A key inserted after a last line without a line end needs one between.
        Line& before = FLines[*place.insertAt - 1];
        if (before.ending.isEmpty())
            before.ending = NewLine;
        FLines.insert(FLines.begin() + std::ptrdiff_t(*place.insertAt), keyLine);
        return;
    }
    // A new section at the end is parted from a non-blank last line by an empty line.
    if (!FLines.empty()) {
        if (FLines.back().ending.isEmpty())
            FLines.back().ending = NewLine;
        if (!FLines.back().text.trimmed().isEmpty())
            FLines.push_back(Classified(QString(), NewLine));
    }
    FLines.push_back(Classified(u'[' + ASection + u']', NewLine));
    FLines.push_back(keyLine);
}

void IniDocument::WriteInteger(const QString& ASection, const QString& AKey, std::int32_t AValue)
{
    WriteString(ASection, AKey, QString::number(AValue));
}

void IniDocument::WriteBool(const QString& ASection, const QString& AKey, bool AValue)
{
    WriteString(ASection, AKey, AValue ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniDocument::DeleteKey(const QString& ASection, const QString& AKey)
{
    // Every occurrence: a second one would otherwise be read in its place.
    for (Place place = Find(ASection, AKey); place.key; place = Find(ASection, AKey))
        FLines.erase(FLines.begin() + std::ptrdiff_t(*place.key));
}

} // namespace qlx::studio
