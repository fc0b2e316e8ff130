/*
 * Builds the fixed-size checkable buttons that share one style sheet, places buttons and labels on
 * pages at absolute positions, and copies state onto them. RenderSwitches sets checked and enabled
 * from each button's TSpeedButtonControl, so the buttons show state held elsewhere.
 */
#include "studio/ui/SwitchButton.h"

#include <QLabel>

namespace qlx::studio {
namespace {

// The button that is down wears the title band's green, so the choice in
// force reads at a glance; a disabled group fades.
const QString SwitchStyle = QStringLiteral(
    "QPushButton { border: 1px solid #8c8c8c; border-radius: 3px; background: #fbfbfb; }"
    "QPushButton:hover:!checked { background: #eef5e3; }"
    "QPushButton:checked { background: rgb(134, 179, 59); color: white; font-weight: bold;"
    " border-color: rgb(106, 118, 73); }"
    "QPushButton:disabled { color: #a6a6a6; background: #f0f0f0; border-color: #c8c8c8; }"
    "QPushButton:checked:disabled { background: rgb(196, 214, 168); color: #f6f6f6; }");

} // namespace

QPushButton* SwitchButton(const QString& AObjectName, const QString& ACaption, const QString& AHint, QSize ASize)
{
    auto* button = new QPushButton(ACaption);
    button->setObjectName(AObjectName);
    button->setCheckable(true);
    // Without auto-default, a switch on a dialog page does not become the button Enter presses.
    button->setAutoDefault(false);
    button->setFixedSize(ASize);
    button->setStyleSheet(SwitchStyle);
    // An empty hint leaves the button without a tool tip.
    if (!AHint.isEmpty())
        button->setToolTip(AHint);
    return button;
}

void RenderSwitches(const TSwitchList& ASwitches)
{
    for (const auto& [button, state] : ASwitches) {
        // setChecked from code emits toggled but not clicked, so rendering does not run AClick.
        button->setChecked(state->Down);
        button->setEnabled(state->Enabled);
    }
}

QPushButton* PlacedSwitch(QWidget* APage, const QString& AObjectName, const QString& ACaption, const QString& AHint,
                          QPoint APosition, std::function<void()> AClick)
{
    QPushButton* button = SwitchButton(AObjectName, ACaption, AHint);
    // The page owns the button; using the page as the connection's context drops the handler when
    // the page is destroyed.
    button->setParent(APage);
    button->move(APosition);
    QObject::connect(button, &QPushButton::clicked, APage, std::move(AClick));
    return button;
}

QLabel* PlacedLabel(QWidget* APage, const QString& AObjectName, const QString& AText, QPoint APosition)
{
    auto* label = new QLabel(AText, APage);
    label->setObjectName(AObjectName);
    label->move(APosition);
    // No layout sizes the label, so adjustSize fits it to its text.
    label->adjustSize();
    return label;
}

} // namespace qlx::studio
