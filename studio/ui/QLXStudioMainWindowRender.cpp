// Drawing the state of TQLXStudioMainForm into the main window's widgets.
#include "studio/ui/CategoryPanel.h"
#include "studio/ui/MeasurementChartView.h"
#include "studio/ui/QLXStudioMainWindow.h"
#include "studio/ui/SummaryChartView.h"

#include <QGuiApplication>
#include <algorithm>
#include <utility>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>

namespace qlx::studio {
namespace {

// A caption that does not fit a 65-pixel button wraps at its blank.
QString ButtonText(const QString& ACaption, const QFontMetrics& AMetrics)
{
    // A caption wider than 57 pixels that holds a blank has only its first blank turned into a
    // line break, so "Export the summary" becomes "Export" over "the summary". A caption with no
    // blank stays as it is, however wide.
    if (AMetrics.horizontalAdvance(ACaption) <= 57 || !ACaption.contains(u' '))
        return ACaption;
    QString wrapped = ACaption;
    wrapped[wrapped.indexOf(u' ')] = u'\n';
    return wrapped;
}

// The fruits field's text as the form keeps it: no number for an empty
// field. False for a text that is not up to AMaxLength digits 0-9 (the
// keyboard cannot type it, the accessibility interface can).
bool ReadFruitsToMeasure(const QString& AText, int AMaxLength, std::optional<int>& AValue)
{
    // Any character other than 0-9, such as a sign or a blank, refuses the text. An empty text is
    // accepted as no number, and "007" reads as 7.
    if (AText.size() > AMaxLength || !std::all_of(AText.begin(), AText.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return false;
    AValue = AText.isEmpty() ? std::nullopt : std::optional<int>(AText.toInt());
    return true;
}

void SetToolTip(QWidget* AWidget, const QString& AHint)
{
    // The tip is reset only when its text changes, so repeated renders leave a tip that is showing
    // alone. It stays up for 30 seconds.
    if (AWidget->toolTip() != AHint) {
        AWidget->setToolTip(AHint);
        AWidget->setToolTipDuration(30000);
    }
}

} // namespace

void QLXStudioMainWindow::renderButton(QPushButton* AButton, const TButtonState& AState)
{
    const QString text = ButtonText(AState.Caption, AButton->fontMetrics());
    if (AButton->text() != text)
        AButton->setText(text);
    // The accessible name keeps the caption without its line break.
    AButton->setAccessibleName(AState.Caption);
    const QKeySequence key = FShortcutOf.value(AButton);
    // With a key, the tip reads as the hint followed by the key in the platform's spelling, for
    // example "Export the summary (Ctrl+E)".
    SetToolTip(AButton, key.isEmpty() ? AState.Hint
                                      : QStringLiteral("%1 (%2)").arg(AState.Hint, key.toString(QKeySequence::NativeText)));
    // While a modal dialog is open, every button is disabled, whatever the form says.
    AButton->setEnabled(AState.Enabled && !FBlockedByModal);
    AButton->setVisible(AState.Visible);
}

void QLXStudioMainWindow::renderPanel(CategoryPanel* APanel, const TCategoryPanelState& AState)
{
    APanel->setCaption(AState.Caption);
    APanel->setEnabled(AState.Enabled);
    APanel->setCollapsed(AState.Collapsed);
    APanel->setPanelHeight(AState.ShownHeight());
}

void QLXStudioMainWindow::render()
{
    // The flag is raised for the whole pass, so widget changes made here count as drawn, not
    // typed, until it is cleared at the end.
    FRendering = true;
    const TQLXStudioMainForm& form = *FForm;
    if (windowTitle() != form.Caption)
        setWindowTitle(form.Caption);

    renderPanel(FCategoryPnlDeviceControl, form.CategoryPnlDeviceControl);
    renderPanel(FCategoryPnlConfiguration, form.CategoryPnlConfiguration);
    renderPanel(FCategoryPnlMeasurement, form.CategoryPnlMeasurement);
    renderPanel(FCategoryPnlSummary, form.CategoryPnlSummary);

    FLblFruitsToMeasure->setText(form.LblFruitsToMeasure);
    FEdtFruitsToMeasure->setMaxLength(form.EdtFruitsToMeasure.MaxLength);
    FEdtFruitsToMeasure->setAccessibleName(form.LblFruitsToMeasure);
    SetToolTip(FEdtFruitsToMeasure, form.EdtFruitsToMeasure.Hint);
    renderFruitsToMeasure();

    QStringList listed;
    for (int row = 0; row < FListBoxConfigurations->count(); ++row)
        listed += FListBoxConfigurations->item(row)->text();
    // The list is rebuilt only when its texts differ item by item from the form's, so an unchanged
    // list is left alone.
    if (listed != form.ListBoxConfigurations.Items) {
        FListBoxConfigurations->clear();
        FListBoxConfigurations->addItems(form.ListBoxConfigurations.Items);
    }
    // An ItemIndex of -1 clears the selection.
    if (FListBoxConfigurations->currentRow() != form.ListBoxConfigurations.ItemIndex)
        FListBoxConfigurations->setCurrentRow(form.ListBoxConfigurations.ItemIndex);
    FListBoxConfigurations->setAccessibleName(form.ListBoxConfigurations.Hint);
    SetToolTip(FListBoxConfigurations, form.ListBoxConfigurations.Hint);

    for (const auto& [button, state] : FButtons)
        renderButton(button, *state);

    const TUpDownState& upDown = form.UpDownMeasurementSelection;
    // The arrows stop at the ends. With Min 1, Max 5 and Position 1, only "next" is enabled.
    FUpDownPrevious->setEnabled(upDown.Enabled && !FBlockedByModal && upDown.Position > upDown.Min);
    FUpDownNext->setEnabled(upDown.Enabled && !FBlockedByModal && upDown.Position < upDown.Max);
    FChartSummary->setSelectedLine(form.MeasurementSeries().empty() ? 0 : upDown.Position);

    renderEvaluationDetails();
    renderSeriesStatistics();

    FStatusText->setText(form.StatusBar.SimpleText);
    FStatusNote->setText(form.StatusBar.Note);
    statusBar()->setEnabled(form.StatusBar.Enabled);

    applyCursor();
    // Focus moves only when the form names a control other than the one last applied, so a render
    // never pulls focus back after the user moves it. A name that matches no widget is still
    // remembered and is not tried again.
    if (!form.ActiveControl.isEmpty() && form.ActiveControl != FFocusedControl) {
        FFocusedControl = form.ActiveControl;
        if (auto* target = findChild<QWidget*>(form.ActiveControl))
            target->setFocus();
    }
    FRendering = false;
}

void QLXStudioMainWindow::renderFruitsToMeasure()
{
    // Only when the number differs: "007" being typed stays as it is.
    const std::optional<int>& value = FForm->EdtFruitsToMeasure.Value;
    std::optional<int> shown;
    // The field is rewritten only when its text is invalid or its number differs from the form's.
    // While "007" is typed and the form holds 7, the text stays.
    if (!ReadFruitsToMeasure(FEdtFruitsToMeasure->text(), FForm->EdtFruitsToMeasure.MaxLength, shown) || shown != value) {
        // The previous value is restored afterwards, so a call made during render does not clear
        // render's flag early.
        const bool rendering = std::exchange(FRendering, true);
        FEdtFruitsToMeasure->setText(value ? QString::number(*value) : QString());
        FRendering = rendering;
    }
}

void QLXStudioMainWindow::takeFruitsToMeasure(const QString& AText)
{
    std::optional<int> value;
    // Refused text is replaced by the form's number.
    if (!ReadFruitsToMeasure(AText, FForm->EdtFruitsToMeasure.MaxLength, value)) {
        renderFruitsToMeasure();
        return;
    }
    FForm->EdtFruitsToMeasure.Value = value;
    // A change while the field has focus is only stored; the form's exit handler runs when the
    // edit ends. A text set from outside while the field has no focus runs that handler now,
    // through handle, so the window is drawn afterwards.
    if (!FEdtFruitsToMeasure->hasFocus())
        handle([this] { FForm->EdtFruitsToMeasureExit(); });
}

void QLXStudioMainWindow::renderEvaluationDetails()
{
    const TRichTextState& state = FForm->RichEdtMeasurementParameters;
    // The text is rebuilt only when the form's revision changes. FShownRevision starts at -1, so
    // the first render always draws it.
    if (state.Revision == FShownRevision)
        return;
    FShownRevision = state.Revision;
    FRichEdtMeasurementParameters->clear();
    QTextCursor cursor(FRichEdtMeasurementParameters->document());
    bool first = true;
    for (const TEvaluationDetailsLine& line : state.Lines) {
        QTextCharFormat format;
        format.setFontFamilies(QStringList{font().family()});
        QString text = line.Text;
        switch (line.Kind) {
        case TEvaluationDetailsLine::Heading:
            format.setFontPointSize(10);
            break;
        case TEvaluationDetailsLine::Value:
            format.setFontPointSize(11);
            format.setFontWeight(QFont::Bold);
            text += u' ';
            break;
        case TEvaluationDetailsLine::Spacer:
        case TEvaluationDetailsLine::Separator:
            format.setFontPointSize(4);
            break;
        }
        // A block is inserted between lines and never before the first one, so no empty paragraph
        // leads.
        if (!first)
            cursor.insertBlock();
        first = false;
        // The block takes the line's format too, so a spacer with no text still gets its 4-point
        // height.
        cursor.setBlockCharFormat(format);
        cursor.insertText(text, format);
    }
    // This shows the text from its top.
    FRichEdtMeasurementParameters->moveCursor(QTextCursor::Start);
}

void QLXStudioMainWindow::applyCursor()
{
    const bool wait = FForm->Cursor == TCursor::HourGlass;
    // Qt stacks override cursors, so each set needs exactly one restore. FWaitCursor records
    // whether this window holds one, and the cursor changes only when the form's choice does.
    if (wait == FWaitCursor)
        return;
    FWaitCursor = wait;
    if (wait)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

} // namespace qlx::studio
