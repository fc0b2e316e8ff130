/*
 * Produces the summary export's lines and writes them to disk. SummaryLineCount and SummaryLine
 * give the text one line at a time, and SummaryLines collects them all. WriteSummaryFile streams
 * the lines through a QSaveFile in pieces, checks each write, and commits only at the end. A
 * failure or a stop therefore leaves the previous file in place.
 */
#include "studio/app/SummaryExport.h"

#include "studio/app/FileNames.h"
#include "studio/model/StagedFile.h"
#include "studio/model/QLXError.h"
#include "studio/model/QLXNumberText.h"
#include "studio/model/UQLXMeasurement.h"

#include <QSaveFile>

namespace qlx::studio {

QStringList SummaryLines(const TQLXMeasurementSeries& ASeries)
{
    QStringList lines;
    const qsizetype count = SummaryLineCount(ASeries);
    lines.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        lines += SummaryLine(ASeries, i);
    return lines;
}

qsizetype SummaryLineCount(const TQLXMeasurementSeries& ASeries)
{
    // This is one heading plus one line per point of the first measurement. Three measurements
    // whose first has 100 points give 101 lines, and an empty series gives the heading alone.
    return 1 + (ASeries.empty() ? 0 : qsizetype(ASeries.front()->DataPoints().size()));
}

QString SummaryLine(const TQLXMeasurementSeries& ASeries, qsizetype AIndex)
{
    // With two measurements the heading is "Deflection /mm", then a TAB and "Force (#1) /kg", then
    // a TAB and "Force (#2) /kg".
    if (AIndex == 0) {
        QString header = QStringLiteral("Deflection /mm");
        for (std::size_t k = 1; k <= ASeries.size(); ++k)
            header += QStringLiteral("\tForce (#%1) /kg").arg(k);
        return header;
    }
    // Line AIndex holds point AIndex − 1. The deflection always comes from the first measurement,
    // so AIndex must stay below SummaryLineCount.
    const std::size_t i = std::size_t(AIndex - 1);
    QString line = FormatFixed(ASeries.front()->DataPoints()[i].Deflection, 2);
    for (const auto& measurement : ASeries) {
        line += u'\t';
        const TDataPoints& points = measurement->DataPoints();
        // A shorter measurement still gets its TAB, so the later columns stay aligned.
        if (i < points.size())
            line += FormatFixed(points[i].Force, 3);
    }
    return line;
}

QString SummaryFileName(const QString& AChosenFileName)
{
    return WithDefaultExtension(AChosenFileName, QStringLiteral("csv"));
}

void WriteSummaryFile(const QString& AFileName, const QStringList& ALines)
{
    WriteSummaryFile(
        AFileName, ALines.size(), [&](qsizetype AIndex) { return ALines[AIndex]; }, [](qsizetype) { return true; });
}

bool WriteSummaryFile(const QString& AFileName, qsizetype ALineCount, const std::function<QString(qsizetype)>& ALine,
                      const std::function<bool(qsizetype)>& AGoOn)
{
    // Written in pieces of about this size: the memory stays bounded however
    // long the series.
    constexpr qsizetype PieceBytes = 1 << 20;
    // QSaveFile commits even when a buffered write fell short (a full disk),
    // so every write and the flush are checked before the rename.
    QSaveFile file(AFileName);
    // fail throws, so nothing after a failing call runs. The message carries the file's error
    // string.
    const auto fail = [&] {
        throw EQLXError(QStringLiteral("Cannot write file \"%1\": %2").arg(AFileName, file.errorString()));
    };
    if (!file.open(QIODevice::WriteOnly))
        fail();
    QByteArray piece;
    const auto writePiece = [&] {
        if (file.write(piece) != piece.size())
            fail();
        piece.clear();
    };
    for (qsizetype i = 0; i < ALineCount; ++i) {
        piece += TextFileContent({ALine(i)});
        if (piece.size() >= PieceBytes) {
            writePiece();
            // AGoOn is asked only after a full piece is written, with the number of lines done so
            // far.
            if (!AGoOn(i + 1)) {
                // Cancelling drops the new content, so the old file stays.
                file.cancelWriting();
                return false;
            }
        }
    }
    // This writes the last partial piece, which may be empty.
    writePiece();
    if (!file.flush() || !file.commit())
        fail();
    // The final report of all lines comes after the commit, so its result is ignored.
    AGoOn(ALineCount);
    return true;
}

} // namespace qlx::studio
