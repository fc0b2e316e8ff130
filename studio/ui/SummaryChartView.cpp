#include "studio/ui/SummaryChartView.h"

#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>

namespace qlx::studio {

SummaryChartView::SummaryChartView(QWidget* AParent)
    : XYChartView(QStringLiteral("ChartSummary"), true, AParent)
{
    setAccessibleName(tr("Summary chart"));
    setAccessibleDescription(tr("One line per measurement of the series; click a line or its legend entry to "
                                "select that measurement"));
    chart()->legend()->setAlignment(Qt::AlignTop);
    QSizePolicy policy = sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    setSizePolicy(policy);
}

void SummaryChartView::HoldDrawing(bool AHold)
{
    if (AHold) {
        FShownBeforeHold = !isHidden();
        hide();
    } else if (FShownBeforeHold) {
        show();
    }
}

IXYChartSeries& SummaryChartView::AddLine(int ATag, const QString& ATitle)
{
    QtChartSeries& line = addLine(ATitle);
    FTags.push_back(ATag);
    QLineSeries* series = line.series();
    connect(series, &QLineSeries::clicked, this, [this, series] {
        if (const std::optional<int> tag = tagOf(series))
            emit lineClicked(*tag);
    });
    for (QLegendMarker* marker : chart()->legend()->markers(series))
        connect(marker, &QLegendMarker::clicked, this, [this, series] { emit legendClicked(tagOf(series)); });
    ShowLegendWhileReadable();
    return line;
}

void SummaryChartView::ShowLegendWhileReadable()
{
    chart()->legend()->setVisible(LineCount() <= MaxLegendLines);
}

void SummaryChartView::RemoveLastLine()
{
    if (FTags.empty())
        return;
    FTags.pop_back();
    removeLastLine();
    ShowLegendWhileReadable();
}

std::optional<int> SummaryChartView::tagOf(const QAbstractSeries* ASeries) const
{
    for (std::size_t i = 0; i < lines().size(); ++i)
        if (lines()[i]->series() == ASeries)
            return FTags[i];
    return std::nullopt;
}

QLegendMarker* SummaryChartView::legendMarker(int ATag) const
{
    for (std::size_t i = 0; i < FTags.size(); ++i)
        if (FTags[i] == ATag) {
            const auto markers = chart()->legend()->markers(lines()[i]->series());
            return markers.isEmpty() ? nullptr : markers.front();
        }
    return nullptr;
}

} // namespace qlx::studio
