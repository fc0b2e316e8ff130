/*
 * Builds the series report as a list of blocks: title, header lines, chart, and the Results and
 * Statistics tables. It paginates them to the body height of an A4 page and paints each page into
 * a PDF with a footer holding the title and page numbers. Output goes through QSaveFile, so the
 * target is replaced only on commit. A failure throws EQLXError, and a stop through the progress
 * callback discards the written data. The progress callback is polled between pages and, through
 * the chart's AGoOn, while the chart paints.
 */
#include "studio/ui/SeriesReportPdf.h"

#include "studio/model/QLXError.h"
#include "studio/ui/ReportChart.h"
#include "studio/ui/ReportLayout.h"

#include <QPageLayout>
#include <QPdfWriter>
#include <QSaveFile>

namespace qlx::studio {
namespace {

constexpr qreal MillimetresPerPoint = 25.4 / 72.0;
constexpr qreal TitlePointSize = 16;
constexpr qreal SectionPointSize = 12;
constexpr qreal TextPointSize = 10;
constexpr qreal TablePointSize = 9;
constexpr qreal FooterPointSize = 8;
// Width in points of the bold label column of the header; the value text wraps in what is left.
constexpr qreal HeaderLabelWidthPoints = 95;
// Fixed chart height. The chart block is never split, so it moves whole to the next page when it
// does not fit.
constexpr qreal ChartHeightPoints = 290;
// Left, top, right and bottom margins, in millimetres as the QPageLayout below states.
const QMarginsF PageMarginsMillimetres(18, 15, 18, 12);

[[noreturn]] void FailToWrite(const QString& AFileName, const QString& AReason)
{
    throw EQLXError(QStringLiteral("Cannot write file \"%1\": %2").arg(AFileName, AReason));
}

// "Label:  text" lines; a text that wraps continues under itself.
void AddHeader(TReportBlocks& ABlocks, const TReportText& AText, const TSeriesReportContent& AContent, qreal AWidth)
{
    const QFont label = AText.Font(TextPointSize, true);
    const QFont value = AText.Font(TextPointSize);
    const qreal labelWidth = AText.Points(HeaderLabelWidthPoints);
    const qreal height = AText.LineHeight(value);
    for (const auto& [name, text] : AContent.Header) {
        bool first = true;
        // Each wrapped line becomes its own block, so a long value can continue on the next page;
        // an empty value still gives one line.
        for (const QString& line : AText.Lines(text, value, AWidth - labelWidth)) {
            TReportBlock block;
            block.Height = height;
            // [=] copies first as it is at this moment, so only the first line's block paints the
            // label.
            block.Paint = [=](QPainter& APainter, QPointF ATopLeft) {
                if (first) {
                    APainter.setFont(label);
                    APainter.drawText(QRectF(ATopLeft, QSizeF(labelWidth, height)), Qt::AlignLeft | Qt::AlignVCenter,
                                      name);
                }
                APainter.setFont(value);
                APainter.drawText(QRectF(ATopLeft + QPointF(labelWidth, 0), QSizeF(AWidth - labelWidth, height)),
                                  Qt::AlignLeft | Qt::AlignVCenter, line);
            };
            ABlocks.push_back(std::move(block));
            first = false;
        }
    }
}

void AddSection(TReportBlocks& ABlocks, const TReportText& AText, const QString& ATitle, qreal AWidth)
{
    // A 14 pt gap before each section, which Paginate drops when the title opens a page.
    AText.AddSpace(ABlocks, AText.Points(14));
    const QFont font = AText.Font(SectionPointSize, true);
    // The extra 0.4 of a line, with top alignment, leaves room between the title and the table
    // below it.
    const qreal height = AText.LineHeight(font) * 1.4;
    TReportBlock block;
    block.Height = height;
    // Pulls the title onto the next page together with the table heading and the first row.
    block.KeepWithNext = true;
    block.Paint = [=](QPainter& APainter, QPointF ATopLeft) {
        APainter.setFont(font);
        APainter.drawText(QRectF(ATopLeft, QSizeF(AWidth, height)), Qt::AlignLeft | Qt::AlignTop, ATitle);
    };
    ABlocks.push_back(std::move(block));
}

TReportBlocks ReportBlocks(const TReportText& AText, const TSeriesReportContent& AContent, qreal AWidth,
                           const std::function<bool()>& AGoOn)
{
    TReportBlocks blocks;
    AText.AddParagraph(blocks, AContent.Title, AText.Font(TitlePointSize, true), AWidth);
    AText.AddSpace(blocks, AText.Points(8));
    AddHeader(blocks, AText, AContent, AWidth);

    AText.AddSpace(blocks, AText.Points(12));
    TReportBlock chart;
    chart.Height = AText.Points(ChartHeightPoints);
    // Captures AContent and AGoOn by reference; the blocks are painted inside WriteSeriesReportPdf
    // while both are still alive.
    chart.Paint = [&AContent, &AGoOn, AWidth, height = chart.Height](QPainter& APainter, QPointF ATopLeft) {
        PaintSummaryChart(APainter, QRectF(ATopLeft, QSizeF(AWidth, height)), AContent, AGoOn);
    };
    blocks.push_back(std::move(chart));

    AddSection(blocks, AText, QStringLiteral("Results"), AWidth);
    // The fruit's number is narrow; the values share the rest.
    TReportTable results{AContent.ResultHeadings, AContent.ResultRows, {0.45}};
    // The single 0.45 is padded with 1.0 for each further column. With five columns the first gets
    // 0.45 / 4.45 ≈ 10 % of the width.
    results.ColumnShares.resize(std::size_t(AContent.ResultHeadings.size()), 1.0);
    AddTable(blocks, AText, results, AWidth, TablePointSize);

    AddSection(blocks, AText, QStringLiteral("Statistics"), AWidth);
    // Seven shares summing to 8.8, so the label column gets 3.2 / 8.8 ≈ 36 % of the width.
    AddTable(blocks, AText, {AContent.StatisticsHeadings, AContent.StatisticsRows, {3.2, 0.6, 1, 1, 1, 1, 1}}, AWidth,
             TablePointSize);
    return blocks;
}

void PaintFooter(QPainter& APainter, const TReportText& AText, const QRectF& AArea, const QString& ALeft,
                 int APage, int APages)
{
    APainter.setFont(AText.Font(FooterPointSize));
    APainter.setPen(Qt::darkGray);
    // Draws a rule along the top, then the title on the left and the page number on the right,
    // both on the footer's bottom edge.
    APainter.drawLine(AArea.topLeft(), AArea.topRight());
    APainter.drawText(AArea, Qt::AlignLeft | Qt::AlignBottom, ALeft);
    APainter.drawText(AArea, Qt::AlignRight | Qt::AlignBottom, QStringLiteral("Page %1 of %2").arg(APage).arg(APages));
    APainter.setPen(Qt::black);
}

} // namespace

bool WriteSeriesReportPdf(const QString& AFileName, const TSeriesReportContent& AContent,
                          const TReportProgress& AProgress)
{
    int pageCount = 0;
    int pageDone = 0;
    bool stopped = false;
    // Latches: once AProgress returns false, goOn keeps returning false without asking again. It
    // reports the pages painted so far out of the page count, which stays 0 until pagination
    // finishes.
    const std::function<bool()> goOn = [&] {
        stopped = stopped || !AProgress(pageDone, pageCount);
        return !stopped;
    };
    QSaveFile file(AFileName);
    if (!file.open(QIODevice::WriteOnly))
        FailToWrite(AFileName, file.errorString());
    {
        // The writer lives in this inner scope, so it is gone before the file is checked and
        // committed.
        QPdfWriter writer(&file);
        writer.setCreator(QStringLiteral("QLXStudio"));
        writer.setTitle(AContent.Title);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, PageMarginsMillimetres,
                                         QPageLayout::Millimeter));
        QPainter painter;
        if (!painter.begin(&writer))
            FailToWrite(AFileName, QStringLiteral("the PDF document cannot be started"));
        const TReportText text(writer);
        // The printable area inside the margins, in device pixels at the writer's resolution.
        const QRect page = writer.pageLayout().paintRectPixels(writer.resolution());
        // A footer band of 2.4 footer-font sizes (19.2 pt). A quarter of it is a gap below the
        // body; the other three quarters (14.4 pt) hold the rule and the text.
        const qreal footerHeight = text.Points(FooterPointSize * 2.4);
        const QRectF body(0, 0, page.width(), page.height() - footerHeight);
        const QRectF footer(0, body.bottom() + footerHeight * 0.25, page.width(), footerHeight * 0.75);

        const TReportBlocks blocks = ReportBlocks(text, AContent, body.width(), goOn);
        // blocks must stay alive through the loop below, because pages holds pointers into it.
        const std::vector<TReportPage> pages = Paginate(blocks, body.height());
        pageCount = int(pages.size());
        // The title and the first header value; with no header the part after the separator is
        // empty.
        const QString footerText = AContent.Title + QStringLiteral(" · ")
            + (AContent.Header.empty() ? QString() : AContent.Header.front().second);
        // goOn is asked before each page, so a stop leaves the remaining pages unpainted.
        for (std::size_t p = 0; p < pages.size() && goOn(); ++p) {
            if (p > 0)
                writer.newPage();
            painter.save();
            // Clipping to the body cuts off a block taller than the page. The surrounding
            // save/restore lifts the clip again for the footer.
            painter.setClipRect(body);
            for (const TPlacedBlock& placed : pages[p]) {
                painter.save(); // each block begins with the default pen
                placed.Block->Paint(painter, body.topLeft() + QPointF(0, placed.Top));
                painter.restore();
            }
            painter.restore();
            PaintFooter(painter, text, footer, footerText, int(p + 1), int(pages.size()));
            // Updated after the page so that the next progress call counts it.
            pageDone = int(p + 1);
        }
        painter.end();
    }
    // One last call with the final counts lets the caller stop even after the last page. A stop
    // discards the written data and leaves any existing file.
    if (stopped || !AProgress(pageDone, pageCount)) {
        file.cancelWriting();
        return false;
    }
    // QSaveFile would commit a file whose buffered write fell short.
    if (file.error() != QFileDevice::NoError || !file.flush() || !file.commit())
        FailToWrite(AFileName, file.errorString());
    return true;
}

} // namespace qlx::studio
