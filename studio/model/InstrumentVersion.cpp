/*
 * Turns a known instrument version into display texts, both empty while no generation is known.
 */
#include "studio/model/InstrumentVersion.h"

namespace qlx::studio {

QString TInstrumentVersion::ModelText() const
{
    if (!Known())
        return {};
    return Name.isEmpty() ? QStringLiteral("model %1").arg(Model) : Name;
}

QString TInstrumentVersion::FirmwareText() const
{
    // Generation 6 and model 12 give "6.12".
    return Known() ? QStringLiteral("%1.%2").arg(Generation).arg(Model) : QString();
}

} // namespace qlx::studio
