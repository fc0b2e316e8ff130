#pragma once
// The square toggle buttons of the settings pages, the page buttons and the
// editor's resolution buttons: checkable, with the hint as tool tip; which
// one of a group is down is the logic's business.

#include "studio/app/FormControls.h"

#include <QList>
#include <QPushButton>
#include <functional>
#include <utility>

class QLabel;

namespace qlx::studio {

QPushButton* SwitchButton(const QString& AObjectName, const QString& ACaption, const QString& AHint,
                          QSize ASize = {65, 65});

// Buttons with the state each shows.
using TSwitchList = QList<std::pair<QPushButton*, const TSpeedButtonControl*>>;
void RenderSwitches(const TSwitchList& ASwitches);

// A switch button and a label at fixed places on a settings page; a click
// on the button runs AClick.
QPushButton* PlacedSwitch(QWidget* APage, const QString& AObjectName, const QString& ACaption, const QString& AHint,
                          QPoint APosition, std::function<void()> AClick);
QLabel* PlacedLabel(QWidget* APage, const QString& AObjectName, const QString& AText, QPoint APosition);

} // namespace qlx::studio
