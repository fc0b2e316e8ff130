/*
 * Reads the workbench's experiment logs back into curves and reads a list of log files into a
 * stored series. ReadExperimentLogs calls ReadExperimentLog for each file. That function checks
 * the file and reads its bytes, then hands them to ParseExperimentLog. ParseExperimentLog walks
 * the text with LineReader and turns each data line into a point through ParseDataLine and
 * ParseNumber. Every rejection goes through Fail as an EQLXError carrying its reason, which
 * ReadExperimentLogs collects per file. ParseLogValue uses the same number grammar for result
 * values, and SortByLogFileName orders names with CompareNaturally.
 */
#include "studio/app/ExperimentLogReader.h"

#include "studio/model/QLXError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace qlx::studio {
namespace {

constexpr std::string_view HeaderLine = "Deflection [mm]; Force [kg]";
constexpr std::string_view NoDataLine = "Measurement contains no data";
constexpr std::string_view EvaluationResultsLine = "Evaluation results";
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
// A number of a data line is at most this long ("-" and 40 digits).
constexpr std::size_t MaxNumberLength = 48;
// How much of a bad line a reason quotes.
constexpr std::size_t QuotedLineLength = 40;

// Hands out the lines of a text without their CR LF or LF.
class LineReader {
public:
    explicit LineReader(std::string_view AText) : FRest(AText) {}

    // Each call hands out the next line and counts it, so Number() is the 1-based number of the
    // line last returned; a final LF yields no extra empty line, only nullopt.
    std::optional<std::string_view> Next()
    {
        if (FRest.empty())
            return std::nullopt;
        ++FNumber;
        const std::size_t end = FRest.find('\n');
        std::string_view line = FRest.substr(0, end);
        FRest = end == std::string_view::npos ? std::string_view() : FRest.substr(end + 1);
        // Only one CR right before the LF is dropped, so CR LF and LF endings give the same line.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        return line;
    }
    int Number() const { return FNumber; }
    // True when nothing but line breaks is left, which lets a no-data log end with blank lines.
    bool AtEnd() const { return FRest.find_first_not_of("\r\n") == std::string_view::npos; }

private:
    std::string_view FRest;
    int FNumber = 0;
};

std::string_view Trimmed(std::string_view AText)
{
    const std::size_t first = AText.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return AText.substr(first, AText.find_last_not_of(" \t") - first + 1);
}

// "-"? digits, then "." or "," and digits: the workbench's number texts with
// either decimal separator; ADecimals (when given) receives the count of
// digits after the separator.
template <class TNumber>
std::optional<TNumber> ParseNumber(std::string_view AText, int* ADecimals = nullptr)
{
    AText = Trimmed(AText);
    // The length check also guarantees that the copy below fits the buffer.
    if (AText.empty() || AText.size() > MaxNumberLength)
        return std::nullopt;
    char buffer[MaxNumberLength];
    std::size_t digitsBefore = 0, digitsAfter = 0;
    bool separatorSeen = false;
    // The buffer keeps each character at its position, with the decimal comma made a point, so
    // from_chars reads both forms.
    for (std::size_t i = 0; i < AText.size(); ++i) {
        const char c = AText[i];
        if (c >= '0' && c <= '9') {
            (separatorSeen ? digitsAfter : digitsBefore) += 1;
            buffer[i] = c;
        } else if (c == '-' && i == 0) {
            buffer[i] = c;
        } else if ((c == '.' || c == ',') && !separatorSeen && digitsBefore > 0) {
            // A separator counts only once and only after a digit, so ".5", "1.2.3" and "-,5" are
            // no numbers.
            separatorSeen = true;
            buffer[i] = '.';
        } else {
            return std::nullopt;
        }
    }
    // A lone "-" and "12." fail here; for " -12,5 " the counts are 2 and 1, the buffer holds
    // "-12.5" and ADecimals becomes 1.
    if (digitsBefore == 0 || (separatorSeen && digitsAfter == 0))
        return std::nullopt;
    // Parsed straight into its own type: a float read through a double could
    // round twice and not give back the point that was written.
    TNumber value = 0;
    const auto [end, error] = std::from_chars(buffer, buffer + AText.size(), value, std::chars_format::fixed);
    // The whole text must be consumed and the value finite; a value beyond the type's range fails
    // as well.
    if (error != std::errc() || end != buffer + AText.size() || !std::isfinite(value))
        return std::nullopt;
    if (ADecimals)
        *ADecimals = int(digitsAfter);
    return value;
}

std::optional<TDataPoint> ParseDataLine(std::string_view ALine)
{
    // Splits at the first ";", so "1,25; 0.8" gives (1.25, 0.8), and a second ";" makes the force
    // text no number.
    const std::size_t separator = ALine.find(';');
    if (separator == std::string_view::npos)
        return std::nullopt;
    const std::optional<float> deflection = ParseNumber<float>(ALine.substr(0, separator));
    const std::optional<float> force = ParseNumber<float>(ALine.substr(separator + 1));
    if (!deflection || !force)
        return std::nullopt;
    return TDataPoint{*deflection, *force};
}

QString Quoted(std::string_view ALine)
{
    // Cuts at QuotedLineLength bytes and makes each unprintable character "?" so the reason stays
    // one readable line; "..." marks a cut.
    QString text = QString::fromUtf8(ALine.substr(0, QuotedLineLength));
    for (QChar& c : text)
        if (!c.isPrint())
            c = u'?';
    return ALine.size() > QuotedLineLength ? text + QStringLiteral("...") : text;
}

[[noreturn]] void Fail(const QString& AReason)
{
    throw EQLXError(AReason);
}

// Compares runs of digits by their value, everything else character by character.
int CompareNaturally(const QString& A, const QString& B)
{
    // i and j move separately because equal numbers can have different widths, as "07" and "7".
    qsizetype i = 0, j = 0;
    while (i < A.size() && j < B.size()) {
        if (A[i].isDigit() && B[j].isDigit()) {
            qsizetype endA = i, endB = j;
            while (endA < A.size() && A[endA].isDigit())
                ++endA;
            while (endB < B.size() && B[endB].isDigit())
                ++endB;
            qsizetype startA = i, startB = j;
            // Leading zeros are skipped, but one digit always stays, so "000" counts as "0".
            while (startA + 1 < endA && A[startA] == u'0')
                ++startA;
            while (startB + 1 < endB && B[startB] == u'0')
                ++startB;
            const qsizetype lengthA = endA - startA, lengthB = endB - startB;
            // Without leading zeros, the longer run is the larger number: "10" against "2" gives
            // lengths 2 and 1, so "x-2" sorts first; equal lengths compare digit by digit.
            if (lengthA != lengthB)
                return lengthA < lengthB ? -1 : 1;
            if (const int order = QStringView(A).sliced(startA, lengthA).compare(QStringView(B).sliced(startB, lengthB)))
                return order;
            i = endA;
            j = endB;
        } else {
            if (A[i] != B[j])
                return A[i] < B[j] ? -1 : 1;
            ++i;
            ++j;
        }
    }
    // When one name is a prefix of the other, the shorter comes first: "x" against "x-2" gives 0 -
    // 1 = -1.
    return int(A.size() - i > 0) - int(B.size() - j > 0);
}

QString WithoutLogExtension(const QString& AFileName)
{
    return AFileName.endsWith(QStringLiteral(".log"), Qt::CaseInsensitive) ? AFileName.chopped(4) : AFileName;
}

} // namespace

std::optional<TLogValue> ParseLogValue(const QString& AText)
{
    // QString::toLatin1 turns characters outside Latin-1 into "?", which the number grammar
    // rejects.
    const QByteArray text = AText.toLatin1();
    TLogValue value;
    const std::optional<double> number =
        ParseNumber<double>(std::string_view(text.constData(), std::size_t(text.size())), &value.Decimals);
    if (!number)
        return std::nullopt;
    value.Number = *number;
    return value;
}

TDataPoints ParseExperimentLog(QByteArrayView AContent)
{
    std::string_view text(AContent.data(), std::size_t(AContent.size()));
    if (text.starts_with(ByteOrderMark))
        text.remove_prefix(ByteOrderMark.size());
    LineReader lines(text);
    const std::optional<std::string_view> first = lines.Next();
    if (!first)
        Fail(QStringLiteral("The file is empty."));
    if (*first == NoDataLine) {
        if (!lines.AtEnd())
            Fail(QStringLiteral("Line 2 follows \"%1\".").arg(QLatin1StringView(NoDataLine)));
        return {};
    }
    if (*first != HeaderLine)
        Fail(QStringLiteral("It does not begin with \"%1\".").arg(QLatin1StringView(HeaderLine)));

    TDataPoints points;
    // The text holds about 14 bytes per point.
    points.reserve(text.size() / 14);
    for (;;) {
        const std::optional<std::string_view> line = lines.Next();
        // The points end at the first empty line; if the text ends instead, the evaluation heading
        // check below fails.
        if (!line || line->empty())
            break;
        const std::optional<TDataPoint> point = ParseDataLine(*line);
        if (!point)
            Fail(QStringLiteral("Line %1 is no data point: \"%2\".").arg(lines.Number()).arg(Quoted(*line)));
        points.push_back(*point);
    }
    if (points.empty())
        Fail(QStringLiteral("It holds no data points."));
    // A log that was cut short lacks what the workbench writes after the points.
    if (lines.Next() != EvaluationResultsLine)
        Fail(QStringLiteral("The data points are not followed by an empty line and \"%1\".")
                 .arg(QLatin1StringView(EvaluationResultsLine)));
    return points;
}

TDataPoints ReadExperimentLog(const QString& AFileName)
{
    // Existence, kind and size are checked before opening so each gets its own reason.
    const QFileInfo info(AFileName);
    if (!info.exists())
        Fail(QStringLiteral("It does not exist."));
    if (!info.isFile())
        Fail(QStringLiteral("It is not a regular file."));
    if (info.size() > MaxExperimentLogSize)
        Fail(QStringLiteral("It is larger than %1 MiB.").arg(MaxExperimentLogSize / (1024 * 1024)));
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        Fail(QStringLiteral("It cannot be read: %1.").arg(file.errorString()));
    // Read no more than the limit, also when the file grew since it was looked at.
    const QByteArray content = file.read(MaxExperimentLogSize + 1);
    if (content.size() > MaxExperimentLogSize)
        Fail(QStringLiteral("It is larger than %1 MiB.").arg(MaxExperimentLogSize / (1024 * 1024)));
    if (file.error() != QFileDevice::NoError)
        Fail(QStringLiteral("It cannot be read: %1.").arg(file.errorString()));
    return ParseExperimentLog(content);
}

void SortByLogFileName(QStringList& AFileNames)
{
    std::stable_sort(AFileNames.begin(), AFileNames.end(), [](const QString& A, const QString& B) {
        const int order = CompareNaturally(WithoutLogExtension(QFileInfo(A).fileName()),
                                           WithoutLogExtension(QFileInfo(B).fileName()));
        // Names equal in value, as "x-02.log" and "x-2.log", or one file name in two folders fall
        // back to comparing the whole paths.
        return order != 0 ? order < 0 : A < B;
    });
}

QStringList ExperimentLogsInFolder(const QString& AFolder)
{
    const QDir folder(AFolder);
    QStringList files;
    for (const QString& name : folder.entryList({QStringLiteral("*.log")}, QDir::Files))
        files += folder.filePath(name);
    SortByLogFileName(files);
    return files;
}

std::optional<TStoredSeries> ReadExperimentLogs(const QStringList& AFileNames, const TReadProgress& AProgress)
{
    TStoredSeries series;
    series.Curves.reserve(std::size_t(AFileNames.size()));
    // A failed log adds a reason instead of a curve, so Curves can be shorter than AFileNames and
    // their indices need not match.
    for (qsizetype i = 0; i < AFileNames.size(); ++i) {
        try {
            series.Curves.push_back(ReadExperimentLog(AFileNames[i]));
        } catch (const EQLXError& error) {
            series.Failures += QStringLiteral("%1: %2").arg(QFileInfo(AFileNames[i]).fileName(),
                                                            QString::fromUtf8(error.what()));
        }
        // Progress comes after each file, failed or not: (1,3), (2,3), (3,3) for three files;
        // false discards all that was read.
        if (AProgress && !AProgress(int(i + 1), int(AFileNames.size())))
            return std::nullopt;
    }
    return series;
}

} // namespace qlx::studio
