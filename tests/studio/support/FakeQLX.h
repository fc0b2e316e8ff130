#pragma once
// A driver binding for logic tests: the status word is scripted, every call
// is counted, and a hook runs before each call (to fail it, or to change the
// status as the instrument would). Status reads are safe from a second
// thread, as the connection watcher makes them.

#include "studio/binding/IQLX.h"

#include <atomic>
#include <functional>
#include <map>
#include <optional>
#include <mutex>
#include <string>

namespace qlx::studio::test {

class FakeQLX : public IQLX {
public:
    // Status bit numbers, as GetBitStatus takes them.
    enum Bit : int {
        FirmnessReady = 1,
        SizeReady = 2,
        LinkOpen = 3,
        ProbeAtTop = 5,
        ProbeAtBottom = 6,
        InstrumentResponding = 7,
        MassReady = 8,
        HasScale = 9,
        SetupOpen = 10,
    };

    // The status word; -1 reads as an uninitialised driver (every bit -1).
    std::atomic<int> statusWord{0};
    void setBit(int ABitNumber, bool AOn);
    bool bit(int ABitNumber) const;

    // What GetDatapointsCount and GetDatapoints answer.
    TDataPoints curve;
    // What InstrumentVersion answers; not known unless set.
    TInstrumentVersion instrument;
    // The resolution of the last GetDatapointsCount or GetDatapoints.
    std::optional<TDisplacementResolution> lastResolution;
    float maxFirmness = 1.5f;
    // The running curve: the newest reading's sequence number and its samples
    // so far (0 and none: no reading yet; -1: a driver without it). Read on
    // the test's own thread only.
    int liveSequence = 0;
    TDataPoints liveSamples;
    // Begins the next reading: a new sequence number, no samples yet.
    void beginLiveReading();

    // Runs before each counted call with the operation's name ("Connected",
    // "ReadMaxFirmness", ...). May throw to make the call fail. Set it before
    // a second thread calls in.
    std::function<void(const std::string&)> beforeCall;

    // How often the operation was called.
    int calls(const std::string& AOperation) const;

    void Init() override;
    void Quit() override;
    void Setup() override { Count("Setup"); }
    void Back() override { Count("Back"); }
    void DoFirmnessReading() override { Count("DoFirmnessReading"); }
    void DoFirmnessAndMass() override { Count("DoFirmnessAndMass"); }
    void DoAutoFirmnessReading() override { Count("DoAutoFirmnessReading"); }
    void DoMassReading() override { Count("DoMassReading"); }
    void Cancel() override { Count("Cancel"); }
    void CancelMass() override { Count("CancelMass"); }
    // Acknowledges the reading: bit 1 drops, as the driver does it.
    float ReadMaxFirmness() override;
    float ReadLastFirmness() override;
    float ReadSize() override;
    float ReadMass() override;
    int GetStatus() override;
    int GetBitStatus(int ABitNumber) override;
    int GetDatapointsCount(TDisplacementResolution ADisplacementResolution) override;
    TDataPoints GetDatapoints(TDisplacementResolution ADisplacementResolution) override;
    int LiveSampleCount(int& ASequence) override;
    int GetLiveSamples(int ASequence, int AFirst, int AMaxCount, TDataPoints& ASamples) override;
    TInstrumentVersion InstrumentVersion() override { return instrument; }

    bool Initialized() const override { return initialized_; }
    bool Connected() override { return Property("Connected", LinkOpen); }
    bool Responding() override { return Property("Responding", InstrumentResponding); }
    bool ScaleAttached() override { return Property("ScaleAttached", HasScale); }
    bool ProbeAtTopPosition() override { return Property("ProbeAtTopPosition", ProbeAtTop); }
    bool ProbeAtBottomPosition() override { return Property("ProbeAtBottomPosition", ProbeAtBottom); }
    bool FirmnessReadingAvailable() override { return Property("FirmnessReadingAvailable", FirmnessReady); }
    bool SizeReadingAvailable() override { return Property("SizeReadingAvailable", SizeReady); }
    bool MassReadingAvailable() override { return Property("MassReadingAvailable", MassReady); }

private:
    void Count(const std::string& AOperation);
    bool Property(const std::string& AOperation, int ABitNumber);

    mutable std::mutex mutex_;
    std::map<std::string, int> calls_;
    std::atomic<bool> initialized_{false};
};

} // namespace qlx::studio::test
