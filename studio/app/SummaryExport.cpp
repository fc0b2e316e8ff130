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
    QString header = QStringLiteral("Deflection /mm");
    for (std::size_t k = 1; k <= ASeries.size(); ++k)
        header += QStringLiteral("\tForce (#%1) /kg").arg(k);
    QStringList lines{header};
    if (ASeries.empty())
        return lines;
    const TDataPoints& first = ASeries.front()->DataPoints();
    lines.reserve(qsizetype(first.size()) + 1);
    for (std::size_t i = 0; i < first.size(); ++i) {
        QString line = FormatFixed(first[i].Deflection, 2);
        for (const auto& measurement : ASeries) {
            line += u'\t';
            const TDataPoints& points = measurement->DataPoints();
            if (i < points.size())
                line += FormatFixed(points[i].Force, 3);
        }
        lines += line;
    }
    return lines;
}

QString SummaryFileName(const QString& AChosenFileName)
{
    return WithDefaultExtension(AChosenFileName, QStringLiteral("csv"));
}

void WriteSummaryFile(const QString& AFileName, const QStringList& ALines)
{
    const QByteArray content = TextFileContent(ALines);
    // QSaveFile commits even when a buffered write fell short (a full disk),
    // so the flush is checked before the rename.
    QSaveFile file(AFileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.flush() || !file.commit())
        throw EQLXError(QStringLiteral("Cannot write file \"%1\": %2").arg(AFileName, file.errorString()));
}

} // namespace qlx::studio
