// Construction of the main window's widgets and the hand-over of the user's
// actions to the form; drawing the form's state is in QLXStudioMainWindowRender.cpp.
#include "studio/ui/QLXStudioMainWindow.h"

#include "common/MessageSeam.h"
#include "studio/app/ApplicationExceptionDisplay.h"
#include "studio/ui/CategoryPanel.h"
#include "studio/ui/FocusExit.h"
#include "studio/ui/FocusedButtonKeys.h"
#include "studio/ui/MeasurementChartView.h"
#include "studio/ui/SummaryChartView.h"
#include "studio/ui/WholeLinesTextView.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QFontInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

namespace qlx::studio {
namespace {

// Calibri at 16 pixels where the machine has it; the desktop's font at a
// size whose captions fit the 65-pixel buttons elsewhere.
QFont WindowFont(QFont AFont)
{
    // QFontInfo gives the family actually matched; when it differs from "Calibri" the machine
    // lacks it, and the desktop's font is used instead.
    QFont calibri(QStringLiteral("Calibri"));
    calibri.setPixelSize(16);
    if (QFontInfo(calibri).family() == calibri.family())
        return calibri;
    // The desktop's own family, only its size changed.
    AFont.setPixelSize(13);
    return AFont;
}

} // namespace

QLXStudioMainWindow::QLXStudioMainWindow(const FormFactory& AMakeForm, QWidget* AParent)
    : QMainWindow(AParent)
    , FChartMeasurement(new MeasurementChartView)
    , FChartSummary(new SummaryChartView)
{
    setObjectName(QStringLiteral("QLXStudioMainForm"));
    // Set before any child widget exists, so every child inherits it.
    setFont(WindowFont(font()));
    // The form holds references to both chart views; they must outlive it, hence FForm.reset()
    // first in the destructor.
    FForm = AMakeForm(*FChartMeasurement, *FChartSummary);

    FCategoryPnlDeviceControl = new CategoryPanel(QStringLiteral("CategoryPnlDeviceControl"));
    FCategoryPnlConfiguration = new CategoryPanel(QStringLiteral("CategoryPnlConfiguration"));
    FCategoryPnlMeasurement = new CategoryPanel(QStringLiteral("CategoryPnlMeasurement"));
    FCategoryPnlSummary = new CategoryPanel(QStringLiteral("CategoryPnlSummary"));
    buildDeviceControl();
    buildConfiguration();
    buildMeasurement();
    buildSummary();

    auto* group = new QWidget;
    group->setObjectName(QStringLiteral("CategoryPanelGroup"));
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->setContentsMargins(0, 0, 0, 0);
    groupLayout->setSpacing(0);
    // The list's order is the panels' order on screen, top to bottom; each panel's expand and
    // collapse requests reach the form with the panel's id.
    for (auto [panel, id] : {std::pair{FCategoryPnlDeviceControl, TCategoryPanel::DeviceControl},
                             std::pair{FCategoryPnlConfiguration, TCategoryPanel::Configuration},
                             std::pair{FCategoryPnlMeasurement, TCategoryPanel::Measurement},
                             std::pair{FCategoryPnlSummary, TCategoryPanel::Summary}}) {
        groupLayout->addWidget(panel);
        connectPanel(panel, id);
    }
    // The trailing stretch keeps the panels packed at the top when they need less height than the
    // viewport has.
    groupLayout->addStretch(1);
    FPanelGroup = new QScrollArea;
    FPanelGroup->setObjectName(QStringLiteral("CategoryPanelGroupScroller"));
    FPanelGroup->setFrameShape(QFrame::NoFrame);
    // A resizable widget and no horizontal scroll bar: the panels always take the viewport's width
    // and scroll only up and down.
    FPanelGroup->setWidgetResizable(true);
    FPanelGroup->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FPanelGroup->setWidget(group);
    // Through eventFilter, each resize of the viewport tells the form the height left for the
    // panels.
    FPanelGroup->viewport()->installEventFilter(this);
    setCentralWidget(FPanelGroup);

    FStatusText = new QLabel;
    FStatusText->setObjectName(QStringLiteral("StatusBar"));
    FStatusText->setIndent(6);
    // The status bar is disabled while the instrument is away or busy; its
    // text ("QLX not connected") must stay as plain to read as ever.
    QPalette statusColours = FStatusText->palette();
    statusColours.setColor(QPalette::Disabled, QPalette::WindowText,
                           statusColours.color(QPalette::Active, QPalette::WindowText));
    FStatusText->setPalette(statusColours);
    // Stretch 1: the text takes the bar's width, the note sits at its right end.
    statusBar()->addWidget(FStatusText, 1);
    FStatusNote = new QLabel;
    FStatusNote->setObjectName(QStringLiteral("StatusBarNote"));
    FStatusNote->setPalette(statusColours);
    FStatusNote->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FStatusNote->setIndent(6);
    statusBar()->addWidget(FStatusNote);
    statusBar()->setSizeGripEnabled(false);

    auto* lumoraCheck = new QTimer(this);
    lumoraCheck->setObjectName(QStringLiteral("TimerLumoraCheck"));
    // Each tick goes through handle, so the window is drawn again after every check, once a
    // second.
    connect(lumoraCheck, &QTimer::timeout, this, [this] { handle([this] { FForm->TimerLumoraCheckTimer(); }); });
    lumoraCheck->start(1000);

    // The window's size counts its frame; the client keeps room for one.
    resize(FForm->ClientWidth, FForm->ClientHeight);
    setMinimumSize(FForm->MinWidth, FForm->MinHeight - 40);

    buildShortcuts();
    FocusedButtonKeys::Install(this);
    // Every change the form reports redraws the whole window from the form's state.
    connect(FForm.get(), &TQLXStudioMainForm::Changed, this, &QLXStudioMainWindow::render);
    connect(FChartMeasurement, &MeasurementChartView::doubleClicked, this,
            [this] { handle([this] { FForm->ChartMeasurementDblClick(); }); });
    connect(FChartSummary, &SummaryChartView::lineClicked, this,
            [this](int tag) { handle([this, tag] { FForm->ChartSummaryClickSeries(tag); }); });
    connect(FChartSummary, &SummaryChartView::legendClicked, this,
            [this](std::optional<int> tag) { handle([this, tag] { FForm->ChartSummaryClickLegend(tag); }); });
    // The first drawing, before the window is ever shown.
    render();
}

QLXStudioMainWindow::~QLXStudioMainWindow()
{
    // An override cursor still pushed by the window would otherwise stay over the whole
    // application after the window is gone.
    if (FWaitCursor)
        QGuiApplication::restoreOverrideCursor();
    // The field loses the focus while the window is taken apart; by then
    // nothing may reach the form.
    delete FFruitsToMeasureExit;
    // No later Changed signal may call render on a window being taken apart.
    disconnect(FForm.get(), nullptr, this, nullptr);
    FForm.reset(); // before the charts it draws into
}

CategoryPanel& QLXStudioMainWindow::panel(TCategoryPanel APanel) const
{
    // Summary falls out of the switch to the final return, so every value, an out-of-range one
    // too, yields a panel and each path returns.
    switch (APanel) {
    case TCategoryPanel::DeviceControl:
        return *FCategoryPnlDeviceControl;
    case TCategoryPanel::Configuration:
        return *FCategoryPnlConfiguration;
    case TCategoryPanel::Measurement:
        return *FCategoryPnlMeasurement;
    case TCategoryPanel::Summary:
        break;
    }
    return *FCategoryPnlSummary;
}

void QLXStudioMainWindow::handle(const std::function<void()>& AHandler)
{
    // Every handler of the window goes through here: RunHandler around it, and render after it,
    // whether it returns or throws.
    RunHandler([this, &AHandler] {
        // Drawn before a failure is shown, so no wait cursor or lock stays on
        // screen under the error box.
        const auto draw = qScopeGuard([this] { render(); });
        AHandler();
    });
}

QPushButton* QLXStudioMainWindow::makeStateButton(const char* AObjectName, const TButtonState& AState)
{
    auto* button = new QPushButton;
    // Kept for drawing; the state is kept by address, so it must be a form member that lives as
    // long as the button.
    FButtons.push_back({button, &AState});
    button->setObjectName(QString::fromLatin1(AObjectName));
    button->setFixedSize(ButtonSize, ButtonSize);
    button->setToolTipDuration(30000);
    return button;
}

QPushButton* QLXStudioMainWindow::makeButton(const char* AObjectName, void (TQLXStudioMainForm::*AClick)(),
                                             const TButtonState& AState)
{
    QPushButton* button = makeStateButton(AObjectName, AState);
    // AClick is a member of the form taking no arguments; each click calls it on the current form
    // through handle.
    connect(button, &QPushButton::clicked, this, [this, AClick] { handle([this, AClick] { ((*FForm).*AClick)(); }); });
    return button;
}

void QLXStudioMainWindow::connectPanel(CategoryPanel* APanel, TCategoryPanel AId)
{
    connect(APanel, &CategoryPanel::expandRequested, this,
            [this, AId] { handle([this, AId] { FForm->CategoryPanelExpand(AId); }); });
    connect(APanel, &CategoryPanel::collapseRequested, this,
            [this, AId] { handle([this, AId] { FForm->CategoryPanelCollapse(AId); }); });
}

QWidget* QLXStudioMainWindow::buildDeviceControl()
{
    QWidget* content = FCategoryPnlDeviceControl->content();
    auto* layout = new QHBoxLayout(content);
    layout->setContentsMargins(8, 6, 8, 6);
    FLblFruitsToMeasure = new QLabel;
    FLblFruitsToMeasure->setObjectName(QStringLiteral("LblFruitsToMeasure"));
    FEdtFruitsToMeasure = new QLineEdit;
    FEdtFruitsToMeasure->setObjectName(QStringLiteral("EdtFruitsToMeasure"));
    // Only digits get in; an empty text passes too, so the form gets "" as well.
    FEdtFruitsToMeasure->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), FEdtFruitsToMeasure));
    FEdtFruitsToMeasure->setFixedWidth(64);
    FEdtFruitsToMeasure->setToolTipDuration(30000);
    FLblFruitsToMeasure->setBuddy(FEdtFruitsToMeasure);
    // Whatever changed the text: the keyboard, a paste, or a screen reader or
    // automation through the accessibility interface (which sets it whole).
    connect(FEdtFruitsToMeasure, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Text changes while FRendering is true are not passed on, so the window's own drawing is
        // never taken as the user's input.
        if (!FRendering)
            takeFruitsToMeasure(text);
    });
    // Leaving the field for another control of the window, or Enter in it.
    FFruitsToMeasureExit = new FocusExit(FEdtFruitsToMeasure, [this] { handle([this] { FForm->EdtFruitsToMeasureExit(); }); });
    // Enter gives the same exit as leaving the field, so the value is taken while the focus stays.
    connect(FEdtFruitsToMeasure, &QLineEdit::returnPressed, this,
            [this] { handle([this] { FForm->EdtFruitsToMeasureExit(); }); });
    layout->addWidget(FLblFruitsToMeasure);
    layout->addWidget(FEdtFruitsToMeasure);
    layout->addStretch(1);
    using F = TQLXStudioMainForm;
    layout->addWidget(makeButton("BitBtnMoveStampTop", &F::BitBtnMoveStampTopClick, FForm->BitBtnMoveStampTop));
    layout->addWidget(makeButton("BitBtnQLXSettings", &F::BitBtnQLXSettingsClick, FForm->BitBtnQLXSettings));
    layout->addWidget(makeButton("BitBtnAppSettings", &F::BitBtnAppSettingsClick, FForm->BitBtnAppSettings));
    return content;
}

QWidget* QLXStudioMainWindow::buildConfiguration()
{
    QWidget* content = FCategoryPnlConfiguration->content();
    auto* layout = new QHBoxLayout(content);
    layout->setContentsMargins(8, 6, 8, 6);
    FListBoxConfigurations = new QListWidget;
    FListBoxConfigurations->setObjectName(QStringLiteral("ListBoxConfigurations"));
    FListBoxConfigurations->setToolTipDuration(30000);
    connect(FListBoxConfigurations, &QListWidget::currentRowChanged, this, [this](int row) {
        // Row -1 comes when the list is emptied or loses its current item; that is no click.
        if (!FRendering && row >= 0)
            handle([this, row] { FForm->ListBoxConfigurationsClick(row); });
    });
    layout->addWidget(FListBoxConfigurations, 1);
    using F = TQLXStudioMainForm;
    // The five buttons stand top-aligned to the right of the list, which takes the spare width.
    for (QPushButton* button :
         {makeButton("BitBtnNewConfiguration", &F::BitBtnNewConfigurationClick, FForm->BitBtnNewConfiguration),
          makeButton("BitBtnCopyConfiguration", &F::BitBtnCopyConfigurationClick, FForm->BitBtnCopyConfiguration),
          makeButton("BitBtnEditConfiguration", &F::BitBtnEditConfigurationClick, FForm->BitBtnEditConfiguration),
          makeButton("BitBtnDeleteConfiguration", &F::BitBtnDeleteConfigurationClick, FForm->BitBtnDeleteConfiguration),
          makeOpenSeriesButton()})
        layout->addWidget(button, 0, Qt::AlignTop);
    return content;
}

QWidget* QLXStudioMainWindow::buildMeasurement()
{
    QWidget* content = FCategoryPnlMeasurement->content();
    auto* layout = new QGridLayout(content);
    layout->setContentsMargins(8, 4, 8, 6);
    layout->setHorizontalSpacing(6);
    // Scrolls to its last line and never shows a value cut in half.
    FRichEdtMeasurementParameters = new WholeLinesTextView;
    FRichEdtMeasurementParameters->setObjectName(QStringLiteral("RichEdtMeasurementParameters"));
    FRichEdtMeasurementParameters->setAccessibleName(tr("Evaluations"));
    FRichEdtMeasurementParameters->setFrameShape(QFrame::NoFrame);
    FRichEdtMeasurementParameters->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The viewport paints no background of its own, so the panel's shows through.
    FRichEdtMeasurementParameters->viewport()->setAutoFillBackground(false);
    FRichEdtMeasurementParameters->setFixedWidth(250);
    // The text spans both grid rows; the chart and the button row share column 1.
    layout->addWidget(FRichEdtMeasurementParameters, 0, 0, 2, 1);
    layout->addWidget(FChartMeasurement, 0, 1);

    auto* row = new QHBoxLayout;
    auto* upDown = new QWidget;
    upDown->setObjectName(QStringLiteral("UpDownMeasurementSelection"));
    upDown->setAccessibleName(tr("Measurement selection"));
    auto* upDownLayout = new QHBoxLayout(upDown);
    upDownLayout->setContentsMargins(0, 0, 0, 0);
    upDownLayout->setSpacing(0);
    FUpDownPrevious = new QToolButton;
    FUpDownPrevious->setObjectName(QStringLiteral("UpDownMeasurementSelectionPrevious"));
    FUpDownPrevious->setArrowType(Qt::LeftArrow);
    FUpDownPrevious->setAccessibleName(tr("Previous measurement"));
    FUpDownPrevious->setToolTip(tr("Previous measurement"));
    FUpDownNext = new QToolButton;
    FUpDownNext->setObjectName(QStringLiteral("UpDownMeasurementSelectionNext"));
    FUpDownNext->setArrowType(Qt::RightArrow);
    FUpDownNext->setAccessibleName(tr("Next measurement"));
    FUpDownNext->setToolTip(tr("Next measurement"));
    for (QToolButton* arrow : {FUpDownPrevious, FUpDownNext}) {
        arrow->setFixedSize(32, 32);
        // Holding an arrow down repeats its click, stepping through the measurements.
        arrow->setAutoRepeat(true);
        upDownLayout->addWidget(arrow);
    }
    connect(FUpDownPrevious, &QToolButton::clicked, this, [this] {
        // Computed anew from the form's Position at each click, so each repeated click moves one
        // step from where the last one left it.
        handle([this] { FForm->UpDownMeasurementSelectionClick(FForm->UpDownMeasurementSelection.Position - 1); });
    });
    connect(FUpDownNext, &QToolButton::clicked, this, [this] {
        handle([this] { FForm->UpDownMeasurementSelectionClick(FForm->UpDownMeasurementSelection.Position + 1); });
    });
    row->addWidget(upDown, 0, Qt::AlignVCenter);
    row->addStretch(1);
    using F = TQLXStudioMainForm;
    row->addWidget(makeButton("BitBtnOneMeasurement", &F::BitBtnOneMeasurementClick, FForm->BitBtnOneMeasurement));
    row->addWidget(makeButton("BitBtnAllMeasurements", &F::BitBtnAllMeasurementsClick, FForm->BitBtnAllMeasurements));
    row->addWidget(
        makeButton("BitBtnClearMeasurements", &F::BitBtnClearMeasurementsClick, FForm->BitBtnClearMeasurements));
    // "Lumora" comes and goes with the other application; its place stays,
    // so "ONE", "ALL" and "Clear" never move under the pointer.
    QPushButton* transmit =
        makeButton("BitBtnTransmitToLumora", &F::BitBtnTransmitToLumoraClick, FForm->BitBtnTransmitToLumora);
    QSizePolicy keepPlace = transmit->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    transmit->setSizePolicy(keepPlace);
    row->addWidget(transmit);
    layout->addLayout(row, 1, 1);
    // Row 0 and column 1 take all spare room: the chart grows, while the button row's height and
    // the text's width stay.
    layout->setRowStretch(0, 1);
    layout->setColumnStretch(1, 1);
    return content;
}

QWidget* QLXStudioMainWindow::buildSummary()
{
    QWidget* content = FCategoryPnlSummary->content();
    auto* layout = new QHBoxLayout(content);
    layout->setContentsMargins(8, 4, 8, 6);
    layout->addWidget(FChartSummary, 1);
    // The statistics beside the chart: they take width, not the charts' height.
    layout->addLayout(buildSeriesStatistics());
    auto* buttons = new QVBoxLayout;
    using F = TQLXStudioMainForm;
    buttons->addWidget(makeButton("BitBtnExportSummaryData", &F::BitBtnExportSummaryDataClick,
                                  FForm->BitBtnExportSummaryData));
    buttons->addWidget(makeButton("BitBtnReportSeries", &F::BitBtnReportSeriesClick, FForm->BitBtnReportSeries));
    buttons->addStretch(1);
    layout->addLayout(buttons);
    return content;
}

bool QLXStudioMainWindow::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    // Only the viewport's resizes: its height is what the panels share, without the status bar.
    if (AWatched == FPanelGroup->viewport() && AEvent->type() == QEvent::Resize)
        handle([this] { FForm->FormResize(FPanelGroup->viewport()->height()); });
    // The event is always passed on to the base class.
    return QMainWindow::eventFilter(AWatched, AEvent);
}

void QLXStudioMainWindow::showEvent(QShowEvent* AEvent)
{
    QMainWindow::showEvent(AEvent);
    // A nonzero Height marks a later showing, so the sizing and centring below happen only the
    // first time.
    if (FForm->Height != 0)
        return; // shown before
    QScreen* shownOn = screen();
    // Without a screen the form is given a height of 768.
    handle([this, shownOn] { FForm->FormShow(shownOn ? shownOn->geometry().height() : 768); });
    // Height counts the whole window, resize sets the client, so the frame is taken off: Height
    // 700 with a 31-pixel frame gives 669, unless the minimum height is larger.
    const int frame = frameGeometry().height() - geometry().height();
    resize(width(), std::max(FForm->Height - frame, minimumHeight()));
    if (shownOn) {
        QRect placed = frameGeometry();
        // Centred on the screen's available area, without its task bars; restorePlacement is
        // applied after the centring.
        placed.moveCenter(shownOn->availableGeometry().center());
        move(placed.topLeft());
    }
    restorePlacement();
}

void QLXStudioMainWindow::closeEvent(QCloseEvent* AEvent)
{
    bool canClose = false;
    // canClose stays false if FormCloseQuery throws, so a failing query keeps the window open.
    handle([this, &canClose] { canClose = FForm->FormCloseQuery(); });
    if (!canClose) {
        AEvent->ignore();
        return;
    }
    // Saved only for a close that goes ahead, before FormClose and while the window still has its
    // geometry.
    savePlacement();
    handle([this] { FForm->FormClose(); });
    AEvent->accept();
}

bool QLXStudioMainWindow::event(QEvent* AEvent)
{
    // FBlockedByModal records whether a modal window blocks this one, and the window is drawn
    // again at each change.
    if (AEvent->type() == QEvent::WindowBlocked || AEvent->type() == QEvent::WindowUnblocked) {
        FBlockedByModal = AEvent->type() == QEvent::WindowBlocked;
        render();
    }
    return QMainWindow::event(AEvent);
}

} // namespace qlx::studio
