#pragma once
// The instrument the driver is logged in to, as its version reply names it.

#include <QString>

namespace qlx::studio {

struct TInstrumentVersion {
    int Generation = 0; // 0: not known (no instrument, or an older driver library)
    int Model = 0;
    QString Name; // "RV-31"; empty for a model the driver does not list

    bool Known() const { return Generation > 0; }
    // "RV-31", or "model 12" for a model the driver does not list; empty when not known.
    QString ModelText() const;
    // "6.12"; empty when not known.
    QString FirmwareText() const;
};

} // namespace qlx::studio
