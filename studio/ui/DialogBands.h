#pragma once
// The coloured bands of the workbench's dialogs: a title band with a white
// caption on top, a band holding the buttons at the foot.

#include <QColor>
#include <QString>

class QLabel;
class QWidget;

namespace qlx::studio {

inline const QColor TitleBandColour{134, 179, 59};
inline const QColor ButtonBandColour{106, 118, 73};

// A panel of fixed height filled with the colour.
QWidget* ColouredBand(const QString& AObjectName, const QColor& AColour, int AHeight);

// A band with a bold white caption at its left, as a label of its own.
QWidget* TitleBand(const QString& APanelName, const QString& ALabelName, const QString& ACaption, int AHeight);

} // namespace qlx::studio
