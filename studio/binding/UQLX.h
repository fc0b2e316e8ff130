#pragma once
// The driver binding: typed operations and status properties over the
// driver library's functions. The main window owns the one TQLX; the
// execution dialog and the connection watcher use it. The object never
// crosses into the library; only plain values do.

#include "studio/binding/IQLX.h"
#include "studio/binding/QLXLibrary.h"

namespace qlx::studio {

class TQLX final : public IQLX {
public:
    // The table must stay filled for the object's life.
    explicit TQLX(const TQLXFunctions& AFunctions = QLXLibrary().Functions());
    // Quits the driver when it is initialised.
    ~TQLX() override;
    TQLX(const TQLX&) = delete;
    TQLX& operator=(const TQLX&) = delete;

    // Init and Quit are idempotent: the driver's double-initialisation and
    // quit-before-init messages never appear through this class.
    void Init() override;
    void Quit() override;
    void Setup() override;
    void Back() override;
    void DoFirmnessReading() override;
    void DoFirmnessAndMass() override;
    void DoAutoFirmnessReading() override;
    void DoMassReading() override;
    void Cancel() override;
    void CancelMass() override;
    float ReadMaxFirmness() override;
    float ReadLastFirmness() override;
    float ReadSize() override;
    float ReadMass() override;
    int GetStatus() override;
    int GetBitStatus(int ABitNumber) override;
    int GetDatapointsCount(TDisplacementResolution ADisplacementResolution) override;
    // Empty when the driver has no curve (a count below 1, also the -1 of an
    // uninitialised driver) or the copy returns 0 or less.
    TDataPoints GetDatapoints(TDisplacementResolution ADisplacementResolution) override;
    // -1 when the loaded library lacks the running curve.
    int LiveSampleCount(int& ASequence) override;
    int GetLiveSamples(int ASequence, int AFirst, int AMaxCount, TDataPoints& ASamples) override;
    TInstrumentVersion InstrumentVersion() override;

    bool Initialized() const override { return FInitialized; }
    bool Connected() override { return GetBitStatus(3) == 1; }
    bool Responding() override { return GetBitStatus(7) == 1; }
    bool ScaleAttached() override { return GetBitStatus(9) == 1; }
    bool ProbeAtTopPosition() override { return GetBitStatus(5) == 1; }
    bool ProbeAtBottomPosition() override { return GetBitStatus(6) == 1; }
    bool FirmnessReadingAvailable() override { return GetBitStatus(1) == 1; }
    bool SizeReadingAvailable() override { return GetBitStatus(2) == 1; }
    bool MassReadingAvailable() override { return GetBitStatus(8) == 1; }

private:
    const TQLXFunctions& F;
    bool FInitialized = false;
};

} // namespace qlx::studio
