/*
 * Builds the history window and keeps it in step with a THistoryBrowser in two directions. The
 * browser's Changed signal runs render(), which copies the browser's choices, rows, trend values,
 * trend points, status and notice into the widgets. Edits to the filter controls go the other way:
 * applyFilter builds a THistoryFilter from them and hands it to the browser only when it differs
 * from the browser's current filter. FRendering is set for the whole of render, so the signals
 * fired while controls are refilled do not loop back as filter or trend-value changes. The action
 * buttons pass the selected row to the browser, and updateButtons enables them from the selection,
 * the deleted view and whether the browser is read-only.
 */
#include "studio/ui/HistoryWindow.h"

#include "studio/app/HistoryBrowser.h"
#include "studio/ui/HistoryTableModel.h"
#include "studio/ui/HistoryTrendChart.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace qlx::studio::ui {
namespace {

// First entry of every choice box; index 0 means the field is not filtered, and Chosen turns it
// into an empty string.
const QString AllChoices = QStringLiteral("(all)");

// A minimum width of ten characters keeps the box from changing size each time render refills it.
// Until the first render the box holds only "(all)".
QComboBox* ChoiceBox(QWidget* AParent)
{
    auto* box = new QComboBox(AParent);
    box->setMinimumContentsLength(10);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->addItem(AllChoices);
    return box;
}

// Fills the box with "(all)" and the choices, keeping what was chosen.
void FillChoices(QComboBox* ABox, const QStringList& AChoices, const QString& AChosen)
{
    // Clearing and re-adding fires currentIndexChanged; render's FRendering flag stops those
    // changes from reaching applyFilter.
    ABox->clear();
    ABox->addItem(AllChoices);
    ABox->addItems(AChoices);
    // A chosen value that is no longer among the choices is appended so the box still shows the
    // active filter. For example, choices {A, B} with C chosen give "(all)", A, B, C, and index 3
    // is selected.
    if (!AChosen.isEmpty() && !AChoices.contains(AChosen))
        ABox->addItem(AChosen);
    // An empty choice selects index 0, "(all)"; otherwise findText finds the value, either among
    // the choices or in the entry appended above.
    ABox->setCurrentIndex(AChosen.isEmpty() ? 0 : ABox->findText(AChosen));
}

QString Chosen(const QComboBox* ABox)
{
    // Index 0 ("(all)") and -1 (empty box) both give an empty string, the value filterOfControls
    // uses for no filter on this field.
    return ABox->currentIndex() <= 0 ? QString() : ABox->currentText();
}

} // namespace

HistoryWindow::HistoryWindow(THistoryBrowser& ABrowser, QWidget* AParent)
    : QWidget(AParent, Qt::Window)
    , FBrowser(ABrowser)
    , FModel(new HistoryTableModel(ABrowser, this))
{
    setWindowTitle(QStringLiteral("History"));
    resize(1320, 700);

    FFromOn = new QCheckBox(QStringLiteral("From"), this);
    // The dates default to the last month up to today, but they only count when their check box is
    // on; filterOfControls reads them only then.
    FFrom = new QDateEdit(QDate::currentDate().addMonths(-1), this);
    FToOn = new QCheckBox(QStringLiteral("to"), this);
    FTo = new QDateEdit(QDate::currentDate(), this);
    for (QDateEdit* edit : {FFrom, FTo}) {
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        // Disabled until the matching From or to box is ticked, through the toggled connections
        // made further down.
        edit->setEnabled(false);
    }
    FConfiguration = ChoiceBox(this);
    FDelivery = ChoiceBox(this);
    FTimeCode = ChoiceBox(this);
    FStation = ChoiceBox(this);
    FComment = new QLineEdit(this);
    FComment->setPlaceholderText(QStringLiteral("text in the comment"));
    FComment->setClearButtonEnabled(true);
    FDeleted = new QCheckBox(QStringLiteral("Deleted series"), this);
    // Two rows, so that the window fits the smallest screen (1366 pixels).
    auto* filters = new QGridLayout();
    auto* dates = new QHBoxLayout();
    dates->addWidget(FFromOn);
    dates->addWidget(FFrom);
    dates->addWidget(FToOn);
    dates->addWidget(FTo);
    // Grid: the dates span columns 0–1 of row 0 and the Deleted box row 1; label and box pairs sit
    // in columns 2–3, 4–5 and 6–7.
    filters->addLayout(dates, 0, 0, 1, 2);
    filters->addWidget(FDeleted, 1, 0, 1, 2);
    int column = 2;
    // The lambda captures column by reference, so setting column before each pair moves that pair:
    // the label goes at column, the widget at column + 1.
    const auto labelled = [&](int ARow, const QString& AText, QWidget* AWidget) {
        filters->addWidget(new QLabel(AText, this), ARow, column, Qt::AlignRight);
        filters->addWidget(AWidget, ARow, column + 1);
    };
    labelled(0, QStringLiteral("Configuration"), FConfiguration);
    labelled(1, QStringLiteral("Station"), FStation);
    column = 4;
    labelled(0, QStringLiteral("Delivery code"), FDelivery);
    labelled(1, QStringLiteral("Time code"), FTimeCode);
    column = 6;
    labelled(0, QStringLiteral("Comment"), FComment);
    // Only the widget columns stretch, and the comment field gets twice the share of the choice
    // boxes.
    filters->setColumnStretch(3, 1);
    filters->setColumnStretch(5, 1);
    filters->setColumnStretch(7, 2);

    FTable = new QTableView(this);
    FTable->setModel(FModel);
    FTable->setSortingEnabled(true);
    FTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    FTable->setSelectionMode(QAbstractItemView::SingleSelection);
    FTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FTable->setAlternatingRowColors(true);
    FTable->verticalHeader()->hide();
    // Column widths from the first rows: measuring ten thousand would take seconds.
    FTable->horizontalHeader()->setResizeContentsPrecision(100);
    // The row height follows the font, plus a 6-pixel margin.
    FTable->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // The sort indicator starts at the browser's sort; render sets it again after each reload.
    FTable->horizontalHeader()->setSortIndicator(FBrowser.SortColumn, FBrowser.SortOrder);

    auto* trendPanel = new QWidget(this);
    auto* trendLayout = new QVBoxLayout(trendPanel);
    trendLayout->setContentsMargins(0, 0, 0, 0);
    auto* trendBar = new QHBoxLayout();
    FTrendValue = new QComboBox(trendPanel);
    FTrendValue->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    FPointer = new QLabel(trendPanel);
    FPointer->setTextInteractionFlags(Qt::TextSelectableByMouse);
    trendBar->addWidget(new QLabel(QStringLiteral("Trend of"), trendPanel));
    trendBar->addWidget(FTrendValue);
    trendBar->addSpacing(12);
    trendBar->addWidget(FPointer, 1);
    FTrend = new HistoryTrendChart(trendPanel);
    // The chart asks for labels through this window, which takes them from the browser, so the
    // pointer text matches the browser's names for series.
    FTrend->PointLabel = [this](const THistoryTrendPoint& APoint) { return FBrowser.TrendPointLabel(APoint); };
    trendLayout->addLayout(trendBar);
    trendLayout->addWidget(FTrend, 1);

    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(FTable);
    splitter->addWidget(trendPanel);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    // Starting split of 330 and 270 pixels; the equal stretch factors then share any resize
    // evenly.
    splitter->setSizes({330, 270});
    FTrend->setMinimumHeight(200);

    auto* buttons = new QHBoxLayout();
    FStatus = new QLabel(this);
    buttons->addWidget(FStatus, 1);
    // Every button is kept in FButtons so that button(text) can find it by its caption; this
    // window is the context of its handler.
    const auto addButton = [&](const QString& AText, auto AHandler) {
        auto* button = new QPushButton(AText, this);
        connect(button, &QPushButton::clicked, this, AHandler);
        buttons->addWidget(button);
        FButtons += button;
    };
    addButton(QStringLiteral("Import logs…"), [this] { FBrowser.ImportLogs(); });
    addButton(QStringLiteral("Export CSV…"), [this] { FBrowser.ExportTable(); });
    // Open, Delete and Restore pass currentRow(), which is -1 with no selection; updateButtons
    // keeps them disabled in that case.
    addButton(QStringLiteral("Open"), [this] { FBrowser.OpenSeries(currentRow()); });
    addButton(QStringLiteral("Delete…"), [this] { FBrowser.DeleteSeries(currentRow()); });
    addButton(QStringLiteral("Restore"), [this] { FBrowser.RestoreSeries(currentRow()); });
    addButton(QStringLiteral("Close"), [this] { close(); });

    // Says, above all, that the rows are not the whole lab's (the server away).
    FNotice = new QLabel(this);
    FNotice->setObjectName(QStringLiteral("HistoryNotice"));
    FNotice->setWordWrap(true);
    FNotice->setStyleSheet(QStringLiteral("QLabel { background: #fff3c4; color: #5c4400; border: 1px solid #e0b400;"
                                          " padding: 6px; font-weight: bold; }"));
    // Stays hidden until render finds a non-empty NoticeText.
    FNotice->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FNotice);
    layout->addLayout(filters);
    layout->addWidget(splitter, 1);
    layout->addLayout(buttons);

    // Each change in the browser redraws the whole window.
    connect(&FBrowser, &THistoryBrowser::Changed, this, &HistoryWindow::render);
    connect(FFromOn, &QCheckBox::toggled, FFrom, &QWidget::setEnabled);
    connect(FToOn, &QCheckBox::toggled, FTo, &QWidget::setEnabled);
    // Every filter control goes through applyFilter, which drops calls that leave the filter
    // unchanged.
    for (QCheckBox* box : {FFromOn, FToOn, FDeleted})
        connect(box, &QCheckBox::toggled, this, &HistoryWindow::applyFilter);
    for (QDateEdit* edit : {FFrom, FTo})
        connect(edit, &QDateEdit::dateChanged, this, &HistoryWindow::applyFilter);
    for (QComboBox* box : {FConfiguration, FDelivery, FTimeCode, FStation})
        connect(box, &QComboBox::currentIndexChanged, this, &HistoryWindow::applyFilter);
    // Text from any source filters (the keyboard, a screen reader, automation),
    // once the typing pauses; leaving the field filters at once.
    FCommentPause = new QTimer(this);
    FCommentPause->setSingleShot(true);
    FCommentPause->setInterval(CommentPauseMs);
    connect(FCommentPause, &QTimer::timeout, this, &HistoryWindow::applyFilter);
    // Each text change restarts the single-shot timer, so applyFilter runs CommentPauseMs (300 ms)
    // after the last change.
    connect(FComment, &QLineEdit::textChanged, FCommentPause, qOverload<>(&QTimer::start));
    // When the timer has already applied the same text, this call finds an equal filter and does
    // nothing.
    connect(FComment, &QLineEdit::editingFinished, this, &HistoryWindow::applyFilter);
    // Refilling the list in render fires index changes, including -1 while the list is empty; the
    // guard keeps these from reaching the browser.
    connect(FTrendValue, &QComboBox::currentIndexChanged, this, [this](int AIndex) {
        if (!FRendering && AIndex >= 0)
            FBrowser.ChooseTrendValue(AIndex);
    });
    connect(FTable, &QTableView::doubleClicked, this, [this](const QModelIndex& AIndex) {
        // A double click opens a series only outside the deleted view, the same rule the Open
        // button follows.
        if (!FBrowser.Filter.Deleted)
            FBrowser.OpenSeries(AIndex.row());
    });
    connect(FTrend, &HistoryTrendChart::hoverTextChanged, FPointer, &QLabel::setText);
    connect(FTable->selectionModel(), &QItemSelectionModel::selectionChanged, this, &HistoryWindow::updateButtons);
    // A model reset drops the selection, so the buttons are checked again after render reloads the
    // model.
    connect(FModel, &QAbstractItemModel::modelReset, this, &HistoryWindow::updateButtons);
    // Sets the initial button state before any rows are loaded.
    updateButtons();
}

// Looks a button up by its exact caption, ellipsis included, and returns nullptr when no caption
// matches; updateButtons depends on these captions staying the same.
QPushButton* HistoryWindow::button(const QString& AText) const
{
    for (QPushButton* button : FButtons)
        if (button->text() == AText)
            return button;
    return nullptr;
}

void HistoryWindow::refresh()
{
    // The window is redrawn through the browser's Changed signal, not here.
    FBrowser.Refresh();
}

// An unticked date leaves From or To at its default. The comment text is trimmed, so "  x " and
// "x" give the same filter.
THistoryFilter HistoryWindow::filterOfControls() const
{
    THistoryFilter filter;
    if (FFromOn->isChecked())
        filter.From = FFrom->date();
    if (FToOn->isChecked())
        filter.To = FTo->date();
    filter.ConfigurationName = Chosen(FConfiguration);
    filter.DeliveryCode = Chosen(FDelivery);
    filter.TimeCode = Chosen(FTimeCode);
    filter.Station = Chosen(FStation);
    filter.CommentText = FComment->text().trimmed();
    filter.Deleted = FDeleted->isChecked();
    return filter;
}

void HistoryWindow::applyFilter()
{
    // While render writes the browser's own filter into the controls, those changes must not be
    // sent back as a new filter.
    if (FRendering)
        return;
    const THistoryFilter filter = filterOfControls();
    // Skips reloads when nothing changed, for example an editingFinished that follows a timer that
    // has already applied the text.
    if (filter == FBrowser.Filter)
        return;
    FBrowser.ApplyFilter(filter);
}

int HistoryWindow::currentRow() const
{
    const QModelIndexList rows = FTable->selectionModel()->selectedRows();
    // Single selection gives at most one selected row; -1 means none.
    return rows.isEmpty() ? -1 : rows.front().row();
}

void HistoryWindow::updateButtons()
{
    const bool chosen = currentRow() >= 0;
    // The browser is read-only when it gives a reason in ReadOnlyText; Delete and Restore both
    // need write access.
    const bool writable = FBrowser.ReadOnlyText.isEmpty();
    const bool deleted = FBrowser.Filter.Deleted;
    button(QStringLiteral("Open"))->setEnabled(chosen && !deleted);
    button(QStringLiteral("Delete…"))->setEnabled(chosen && !deleted && writable);
    button(QStringLiteral("Restore"))->setEnabled(chosen && deleted && writable);
    // The deleted view shows Restore in place of Delete, and Open is disabled there.
    button(QStringLiteral("Restore"))->setVisible(deleted);
    button(QStringLiteral("Delete…"))->setVisible(!deleted);
    // Export depends only on whether there are rows, not on the selection.
    button(QStringLiteral("Export CSV…"))->setEnabled(!FBrowser.Rows.empty());
}

void HistoryWindow::render()
{
    // Held until the end of render so that FillChoices, the model reload and the trend-value
    // refill cannot trigger applyFilter or ChooseTrendValue.
    FRendering = true;
    const THistoryFilterChoices& choices = FBrowser.Choices;
    FillChoices(FConfiguration, choices.ConfigurationNames, FBrowser.Filter.ConfigurationName);
    FillChoices(FDelivery, choices.DeliveryCodes, FBrowser.Filter.DeliveryCode);
    FillChoices(FTimeCode, choices.TimeCodes, FBrowser.Filter.TimeCode);
    FillChoices(FStation, choices.Stations, FBrowser.Filter.Station);
    FModel->reload();
    FTable->horizontalHeader()->setSortIndicator(FBrowser.SortColumn, FBrowser.SortOrder);
    // Measures only the first 100 rows, because of the resize precision set in the constructor.
    FTable->resizeColumnsToContents();
    FTrendValue->clear();
    for (const THistoryValueColumn& column : FBrowser.ValueColumns)
        FTrendValue->addItem(column.Heading());
    // When TrendValue is past the end of the list, no value is chosen, and the chart gets an empty
    // axis title from currentText.
    FTrendValue->setCurrentIndex(FBrowser.TrendValue < FTrendValue->count() ? FBrowser.TrendValue : -1);
    FTrend->render(FBrowser.TrendPoints, FTrendValue->currentText());
    QString status = FBrowser.StatusText;
    if (!FBrowser.ReadOnlyText.isEmpty())
        status += QStringLiteral(" — ") + FBrowser.ReadOnlyText;
    FStatus->setText(status);
    FNotice->setText(FBrowser.NoticeText);
    FNotice->setVisible(!FBrowser.NoticeText.isEmpty());
    // Cleared before updateButtons, which reads the model and filter that have just been brought
    // up to date.
    FRendering = false;
    updateButtons();
}

} // namespace qlx::studio::ui
