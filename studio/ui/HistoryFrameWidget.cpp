/*
 * Lays out the History settings page at fixed pixel positions and keeps it in step with a
 * THistoryFrame. Each user action writes into the frame, calls the frame's handler and then calls
 * refresh. Refresh copies every control's text, enabled state and caption back from the frame.
 * FEdits pairs each edit field with its TEditControl in the frame; fieldsLeft copies changed texts
 * across and calls HistoryFieldExit once. FRendering marks refresh's own text writes, so the
 * textChanged hook ignores them.
 */
#include "studio/ui/HistoryFrameWidget.h"

#include "studio/ui/PathLabel.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>

namespace qlx::studio {

HistoryFrameWidget::HistoryFrameWidget(THistoryFrame& AFrame, QWidget* AParent)
    : SettingsPage(AFrame, QStringLiteral("HistoryFrame"), AParent)
{
    PlacedLabel(this, QStringLiteral("LblHistoryLocation"), QStringLiteral("History kept"), {16, 14});
    // Local and Server sit side by side and are both bound to SwitchHistoryLocation; their state
    // lives in the frame's switch fields.
    addSwitch(QStringLiteral("SpeedButtonHistoryLocal"), QStringLiteral("Local"),
              QStringLiteral("Keep the history in this computer's data folder only"), {16, 38},
              FFrame.SpeedButtonHistoryLocal, &THistoryFrame::SwitchHistoryLocation);
    addSwitch(QStringLiteral("SpeedButtonHistoryServer"), QStringLiteral("Server"),
              QStringLiteral("Keep the history also on the lab's server, shared by every station"), {87, 38},
              FFrame.SpeedButtonHistoryServer, &THistoryFrame::SwitchHistoryLocation);

    PlacedLabel(this, QStringLiteral("LblHistoryStation"), QStringLiteral("Station name"), {176, 14});
    QLineEdit* station = PlacedEdit(QStringLiteral("EdtHistoryStation"),
                                    QStringLiteral("The name this workbench's series are kept under"), {176, 40, 319, 26});
    station->setPlaceholderText(FFrame.StationPlaceholder);
    // Registered in FEdits, so refresh and fieldsLeft treat the station name like the server
    // fields.
    FEdits.append({station, &FFrame.EdtHistoryStation});

    // Labels are placed 4 pixels below the row's y, so their text lines up with the 26-pixel-high
    // field beside them.
    const auto label = [this](const QString& AName, const QString& AText, int AX, int AY) {
        PlacedLabel(this, AName, AText, {AX, AY + 4});
    };
    label(QStringLiteral("LblHistoryHost"), QStringLiteral("Host"), 16, 116);
    FEdits.append({PlacedEdit(QStringLiteral("EdtHistoryHost"), QStringLiteral("Name or address of the history server"),
                              {90, 116, 250, 26}),
                   &FFrame.EdtHistoryHost});
    label(QStringLiteral("LblHistoryPort"), QStringLiteral("Port"), 352, 116);
    FEdits.append({PlacedEdit(QStringLiteral("EdtHistoryPort"), QStringLiteral("Port of the history server (5432)"),
                              {395, 116, 100, 26}),
                   &FFrame.EdtHistoryPort});
    label(QStringLiteral("LblHistoryDatabase"), QStringLiteral("Database"), 16, 148);
    FEdits.append({PlacedEdit(QStringLiteral("EdtHistoryDatabase"), QStringLiteral("Database of the history"),
                              {90, 148, 150, 26}),
                   &FFrame.EdtHistoryDatabase});
    label(QStringLiteral("LblHistoryUser"), QStringLiteral("User"), 252, 148);
    FEdits.append({PlacedEdit(QStringLiteral("EdtHistoryUser"),
                              QStringLiteral("Login of this station; its password comes from the password file "
                                             "(~/.pgpass) or is asked once per start"),
                              {295, 148, 200, 26}),
                   &FFrame.EdtHistoryUser});

    label(QStringLiteral("LblHistoryTlsMode"), QStringLiteral("TLS"), 16, 180);
    CbxHistoryTlsMode = new QComboBox(this);
    CbxHistoryTlsMode->setObjectName(QStringLiteral("CbxHistoryTlsMode"));
    CbxHistoryTlsMode->setToolTip(QStringLiteral("disable: not encrypted; require: encrypted; verify-full: encrypted "
                                                 "to a server whose certificate the CA file signed"));
    CbxHistoryTlsMode->addItems(FFrame.CbxHistoryTlsMode.Items);
    CbxHistoryTlsMode->setGeometry(90, 180, 110, 26);
    // activated fires only on the user's choice, not on refresh's setCurrentIndex, so refresh
    // cannot loop back into this handler.
    connect(CbxHistoryTlsMode, &QComboBox::activated, this, [this](int AIndex) {
        FFrame.CbxHistoryTlsMode.ItemIndex = AIndex;
        // The index is stored before the frame's change handler runs, so the handler sees the new
        // choice.
        FFrame.CbxHistoryTlsModeChange();
        refresh();
    });
    LblHistoryCaFile = new PathLabel(QStringLiteral("LblHistoryCaFile"), 200);
    LblHistoryCaFile->setParent(this);
    LblHistoryCaFile->move(212, 184);
    BtnSelectHistoryCaFile = new QPushButton(QStringLiteral("CA file…"), this);
    BtnSelectHistoryCaFile->setObjectName(QStringLiteral("BtnSelectHistoryCaFile"));
    BtnSelectHistoryCaFile->setToolTip(QStringLiteral("Select the CA certificate that signed the server's certificate"));
    // With autoDefault off, the dialog never makes this button its default, so Enter in a field
    // does not press it.
    BtnSelectHistoryCaFile->setAutoDefault(false);
    BtnSelectHistoryCaFile->setGeometry(420, 178, 75, 30);
    connect(BtnSelectHistoryCaFile, &QPushButton::clicked, this, [this] {
        FFrame.BtnSelectHistoryCaFileClick();
        refresh();
    });

    BtnTestHistoryConnection = new QPushButton(QStringLiteral("Test connection"), this);
    BtnTestHistoryConnection->setObjectName(QStringLiteral("BtnTestHistoryConnection"));
    BtnTestHistoryConnection->setToolTip(QStringLiteral("Log in to the history server as this station would"));
    BtnTestHistoryConnection->setAutoDefault(false);
    BtnTestHistoryConnection->setGeometry(16, 218, 130, 30);
    connect(BtnTestHistoryConnection, &QPushButton::clicked, this, [this] {
        // Pending field text is handed over first, so the test uses what is on screen even while a
        // field still has the focus.
        fieldsLeft();
        FFrame.BtnTestHistoryConnectionClick();
        refresh();
    });
    LblHistoryConnectionResult = new QLabel(this);
    LblHistoryConnectionResult->setObjectName(QStringLiteral("LblHistoryConnectionResult"));
    LblHistoryConnectionResult->setWordWrap(true);
    LblHistoryConnectionResult->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LblHistoryConnectionResult->setTextInteractionFlags(Qt::TextSelectableByMouse);
    LblHistoryConnectionResult->setGeometry(158, 214, 337, 80);
    // Fills every control from the frame before the page is first shown.
    refresh();
}

// Creates an edit at a fixed place whose finished edits go to the frame and are then rendered
// back.
QLineEdit* HistoryFrameWidget::PlacedEdit(const QString& AObjectName, const QString& AHint, QRect AGeometry)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(AObjectName);
    edit->setToolTip(AHint);
    edit->setGeometry(AGeometry);
    // editingFinished covers Return and the user leaving the field after typing.
    connect(edit, &QLineEdit::editingFinished, this, [this] {
        fieldsLeft();
        refresh();
    });
    // Text set from elsewhere than the keyboard (a screen reader, automation:
    // whole, not marked as the user's typing) is a finished edit.
    connect(edit, &QLineEdit::textChanged, this, [this, edit] {
        // Ignored while refresh itself writes text (FRendering). Also ignored while the user's
        // typing has marked the field modified, because that text is handed over on
        // editingFinished instead.
        if (FRendering || edit->isModified())
            return;
        fieldsLeft();
        refresh();
    });
    return edit;
}

// Copies each field whose text differs from its control into the frame. HistoryFieldExit is called
// at most once, and only when something changed, so leaving an untouched field does no work.
// Example: the host is edited and the port is not, which gives one copy and one call.
void HistoryFrameWidget::fieldsLeft()
{
    bool changed = false;
    for (const auto& [edit, control] : FEdits)
        if (control->Text != edit->text()) {
            control->Text = edit->text();
            changed = true;
        }
    if (changed)
        FFrame.HistoryFieldExit();
}

void HistoryFrameWidget::hideEvent(QHideEvent* AEvent)
{
    // Another page chosen or the dialog closed while a field is still being edited.
    fieldsLeft();
    SettingsPage<THistoryFrame>::hideEvent(AEvent);
}

void HistoryFrameWidget::refresh()
{
    // FRendering stays true for the whole body and is restored on every return, so the setText
    // calls below do not re-enter fieldsLeft through textChanged.
    const QScopedValueRollback rendering(FRendering, true);
    RenderSwitches(FSwitches);
    for (const auto& [edit, control] : FEdits) {
        // Text is written only when it differs, so a field that already matches keeps its cursor
        // and its modified flag.
        if (edit->text() != control->Text)
            edit->setText(control->Text);
        edit->setEnabled(control->Enabled);
    }
    CbxHistoryTlsMode->setCurrentIndex(FFrame.CbxHistoryTlsMode.ItemIndex);
    CbxHistoryTlsMode->setEnabled(FFrame.CbxHistoryTlsMode.Enabled);
    // An empty caption shows a placeholder text rather than a blank label.
    LblHistoryCaFile->SetPath(FFrame.LblHistoryCaFile.Caption.isEmpty() ? QStringLiteral("(no CA file chosen)")
                                                                        : FFrame.LblHistoryCaFile.Caption);
    // The label's visibility, like every other state here, is taken from the frame on each
    // refresh.
    LblHistoryCaFile->setVisible(FFrame.LblHistoryCaFile.Visible);
    BtnSelectHistoryCaFile->setEnabled(FFrame.BtnSelectHistoryCaFile.Enabled);
    BtnTestHistoryConnection->setEnabled(FFrame.BtnTestHistoryConnection.Enabled);
    LblHistoryConnectionResult->setText(FFrame.LblHistoryConnectionResult.Caption);
    // Green for a working connection, the title band's red-brown otherwise.
    LblHistoryConnectionResult->setStyleSheet(FFrame.HistoryConnectionOk ? QStringLiteral("color: #2e7d32;")
                                                                         : QStringLiteral("color: #b3261e;"));
}

} // namespace qlx::studio
