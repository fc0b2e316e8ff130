#pragma once
// Lumora's parameters: the text of its answer as key=value lines.

#include <QStringList>

namespace qlx::studio {

inline const QString LumoraConfigurationNameKey = QStringLiteral("OBJTIMDEVDET_D__W_CONFIG_NAME");
inline const QString LumoraDeliveryCodeKey = QStringLiteral("OBJDET_O_CODE");
inline const QString LumoraTimeCodeKey = QStringLiteral("OBJTIMDET_T_CODE");

// Lines separated by CR LF, LF or CR; a line break at the end starts no
// further line.
QStringList SplitParameterLines(const QString& AText);

// The text after the first "=" of the first line whose key (the text before
// it) matches AKey without regard to case; empty when there is none.
QString LumoraParameterValue(const QStringList& AParameters, const QString& AKey);

} // namespace qlx::studio
