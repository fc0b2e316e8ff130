#pragma once
// What the workbench asks of the driver: the operations and status properties
// of the driver binding. TQLX implements it over the loaded library; logic
// tests pass a fake.

#include "studio/model/InstrumentVersion.h"
#include "studio/model/QLXTypes.h"

namespace qlx::studio {

class IQLX {
public:
    virtual ~IQLX() = default;

    virtual void Init() = 0;
    virtual void Quit() = 0;
    virtual void Setup() = 0;
    virtual void Back() = 0;
    virtual void DoFirmnessReading() = 0;
    virtual void DoFirmnessAndMass() = 0;
    virtual void DoAutoFirmnessReading() = 0;
    virtual void DoMassReading() = 0;
    virtual void Cancel() = 0;
    virtual void CancelMass() = 0;
    virtual float ReadMaxFirmness() = 0;
    virtual float ReadLastFirmness() = 0;
    virtual float ReadSize() = 0;
    virtual float ReadMass() = 0;
    virtual int GetStatus() = 0;
    virtual int GetBitStatus(int ABitNumber) = 0;
    virtual int GetDatapointsCount(TDisplacementResolution ADisplacementResolution) = 0;
    virtual TDataPoints GetDatapoints(TDisplacementResolution ADisplacementResolution) = 0;

    // The running curve of the newest reading, read in steps while the probe
    // goes into the fruit. A driver library without it (an older one) has no
    // running curve: both answer -1.
    // The samples so far; the reading's sequence number goes to ASequence.
    virtual int LiveSampleCount(int& ASequence)
    {
        ASequence = 0;
        return -1;
    }
    // Appends up to AMaxCount samples of reading ASequence from index AFirst
    // on to ASamples and returns how many; -2 when ASequence is no longer the
    // newest reading.
    virtual int GetLiveSamples(int /*ASequence*/, int /*AFirst*/, int /*AMaxCount*/, TDataPoints& /*ASamples*/)
    {
        return -1;
    }

    // The instrument of the current login; not known before it has answered,
    // while the link is lost, and from a driver library without the function
    // (an older one).
    virtual TInstrumentVersion InstrumentVersion() { return {}; }

    // Each reads one status bit afresh; true only when the driver answers exactly 1.
    virtual bool Initialized() const = 0;
    virtual bool Connected() = 0;
    virtual bool Responding() = 0;
    virtual bool ScaleAttached() = 0;
    virtual bool ProbeAtTopPosition() = 0;
    virtual bool ProbeAtBottomPosition() = 0;
    virtual bool FirmnessReadingAvailable() = 0;
    virtual bool SizeReadingAvailable() = 0;
    virtual bool MassReadingAvailable() = 0;
};

} // namespace qlx::studio
