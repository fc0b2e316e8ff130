/*
 * Builds the printable report of a series as plain texts and shared curves. The header comes from
 * the evaluation configuration and the origin, the chart gets one curve per measurement, and each
 * fruit gets one results row. ResultValueColumns supplies one column list that drives both the
 * result headings and every row's cells, so they line up. The statistics rows come from
 * SeriesStatistics over the same configuration, so they follow the same column order.
 */
#include "studio/app/SeriesReport.h"

#include "studio/app/EvaluationDetails.h"
#include "studio/app/SeriesStatistics.h"
#include "studio/model/QLXNumberText.h"
#include "studio/model/UQLXMeasurement.h"
#include "studio/model/UQLXMeasurementConfiguration.h"

namespace qlx::studio {

TSeriesReportContent SeriesReportContent(const TQLXMeasurementSeries& ASeries,
                                         const TQLXMeasurementConfiguration& AConfiguration,
                                         const TSeriesReportOrigin& AOrigin)
{
    const TQLXMeasurementEvaluationConfiguration& evaluation = AConfiguration.MeasurementEvaluation();
    TSeriesReportContent content;
    content.Title = QStringLiteral("Series report");
    auto& header = content.Header;
    // The date uses a fixed pattern, so it reads the same under every locale.
    header.emplace_back(QStringLiteral("Date"), AOrigin.CreatedAt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    header.emplace_back(QStringLiteral("Configuration"), evaluation.Name());
    // A comment of only spaces is skipped, but a comment that is shown keeps its original,
    // untrimmed text.
    if (!evaluation.Comment().trimmed().isEmpty())
        header.emplace_back(QStringLiteral("Comment"), evaluation.Comment());
    // The window's pane keeps its fixed "0.1 mm"; the report's numbers follow the locale.
    header.emplace_back(QStringLiteral("Resolution"),
                        LocalizeDecimalSeparator(DisplacementResolutionText(evaluation.DisplacementResolution())));
    // Absent parameters fall back to a default-constructed value, so the two code lines below
    // depend only on whether its codes are empty.
    const TLumoraParameters parameters = AOrigin.LumoraParameters.value_or(TLumoraParameters());
    if (!parameters.DeliveryCode.isEmpty())
        header.emplace_back(QStringLiteral("Delivery code"), parameters.DeliveryCode);
    if (!parameters.TimeCode.isEmpty())
        header.emplace_back(QStringLiteral("Time code"), parameters.TimeCode);
    if (!AOrigin.StoredSeriesSource.isEmpty())
        header.emplace_back(QStringLiteral("Read from"), AOrigin.StoredSeriesSource);
    header.emplace_back(QStringLiteral("Fruits"), QString::number(ASeries.size()));

    content.DeflectionAxisTitle = QStringLiteral("Deflection /mm");
    content.ForceAxisTitle = QStringLiteral("Force /kg");
    content.Curves.reserve(ASeries.size());
    for (const auto& measurement : ASeries)
        content.Curves.push_back(measurement->SharedDataPoints());

    const std::vector<TResultValueColumn> columns = ResultValueColumns(evaluation);
    // The first heading is the fruit's number, so each row below starts with its 1-based index.
    content.ResultHeadings += QStringLiteral("Fruit");
    // Name and unit on lines of their own, so narrow columns break between them.
    for (const TResultValueColumn& column : columns)
        content.ResultHeadings += column.ValueUnit.isEmpty()
            ? column.Label
            : QStringLiteral("%1\n[%2]").arg(column.Label, column.ValueUnit);
    // With three fruits the rows start "1", "2" and "3". Cell j + 1 of a row belongs to heading j
    // + 1, because both loops walk the same columns in order.
    for (std::size_t k = 0; k < ASeries.size(); ++k) {
        QStringList row{QString::number(k + 1)};
        for (const TResultValueColumn& column : columns)
            row += ResultValue(*ASeries[k], column).Text();
        content.ResultRows.push_back(std::move(row));
    }

    content.StatisticsHeadings = StatisticsHeadings();
    for (const TValueStatistics& value : SeriesStatistics(ASeries, evaluation))
        content.StatisticsRows.push_back(StatisticsCells(value));
    return content;
}

} // namespace qlx::studio
