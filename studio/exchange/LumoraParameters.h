#pragma once
// Lumora's parameters: the text of its answer as key=value lines, and the
// values the workbench takes from it, read once.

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

// What the workbench uses of Lumora's answer; a value Lumora did not send is
// empty (and may be left out where one is made).
struct TLumoraParameters {
    QString ConfigurationName = {}; // the configuration selected in Lumora
    QString DeliveryCode = {};      // names the series' log folder when split by delivery code
    QString TimeCode = {};          // names the folder within it

    bool operator==(const TLumoraParameters&) const = default;
};

// The values of the answer's lines (LumoraParameterValue of each key).
TLumoraParameters ParseLumoraParameters(const QStringList& AParameters);

} // namespace qlx::studio
