/*
 * Implements the scripted driver binding. Each driver call first goes through Count, which tallies
 * the operation under the mutex and then runs the beforeCall hook, so a hook that throws fails the
 * call before it has any effect. Status reads and bit changes go through the atomic status word.
 * The live-curve fields are plain members for the test's own thread. Reading the maximum firmness
 * clears the firmness-ready bit, so one reading is handed out per acknowledgement.
 */
#include "tests/studio/support/FakeQLX.h"

#include <algorithm>

namespace qlx::studio::test {

void FakeQLX::setBit(int ABitNumber, bool AOn)
{
    // Bit numbers start at 1, so bit 3 gives mask 4.
    const int mask = 1 << (ABitNumber - 1);
    int word = statusWord.load();
    // On failure compare_exchange_weak reloads word with the current value and the new value is
    // recomputed, so a change made by another thread in between is not lost.
    while (!statusWord.compare_exchange_weak(word, AOn ? word | mask : word & ~mask)) {
    }
}

bool FakeQLX::bit(int ABitNumber) const
{
    const int word = statusWord.load();
    // An uninitialised word (-1) reads as every bit off here, while GetBitStatus answers -1 for
    // it.
    return word != -1 && (word & (1 << (ABitNumber - 1))) != 0;
}

int FakeQLX::calls(const std::string& AOperation) const
{
    std::lock_guard lock(mutex_);
    const auto found = calls_.find(AOperation);
    return found == calls_.end() ? 0 : found->second;
}

void FakeQLX::Count(const std::string& AOperation)
{
    {
        // The lock is released before the hook runs, so a hook may call calls() without locking
        // the non-recursive mutex twice.
        std::lock_guard lock(mutex_);
        ++calls_[AOperation];
    }
    if (beforeCall)
        beforeCall(AOperation);
}

bool FakeQLX::Property(const std::string& AOperation, int ABitNumber)
{
    Count(AOperation);
    // Also counts "GetBitStatus", so Connected() adds one to both counts; a -1 status reads as
    // false.
    return GetBitStatus(ABitNumber) == 1;
}

void FakeQLX::Init()
{
    Count("Init");
    initialized_ = true;
}

void FakeQLX::Quit()
{
    Count("Quit");
    initialized_ = false;
}

float FakeQLX::ReadMaxFirmness()
{
    Count("ReadMaxFirmness");
    if (!bit(FirmnessReady))
        return -1.0f;
    setBit(FirmnessReady, false);
    return maxFirmness;
}

float FakeQLX::ReadLastFirmness()
{
    Count("ReadLastFirmness");
    return bit(FirmnessReady) ? maxFirmness : -1.0f;
}

float FakeQLX::ReadSize()
{
    Count("ReadSize");
    return -1.0f;
}

float FakeQLX::ReadMass()
{
    Count("ReadMass");
    return -1.0f;
}

int FakeQLX::GetStatus()
{
    Count("GetStatus");
    return statusWord.load();
}

int FakeQLX::GetBitStatus(int ABitNumber)
{
    Count("GetBitStatus");
    if (statusWord.load() == -1)
        return -1;
    if (ABitNumber < 1 || ABitNumber > 10)
        return 0;
    return bit(ABitNumber) ? 1 : 0;
}

int FakeQLX::GetDatapointsCount(TDisplacementResolution ADisplacementResolution)
{
    lastResolution = ADisplacementResolution;
    Count("GetDatapointsCount");
    return int(curve.size());
}

TDataPoints FakeQLX::GetDatapoints(TDisplacementResolution ADisplacementResolution)
{
    lastResolution = ADisplacementResolution;
    Count("GetDatapoints");
    return curve;
}

void FakeQLX::beginLiveReading()
{
    ++liveSequence;
    liveSamples.clear();
}

int FakeQLX::LiveSampleCount(int& ASequence)
{
    Count("LiveSampleCount");
    // A driver without live readings (-1) reports sequence 0 and a count of -1.
    ASequence = std::max(liveSequence, 0);
    return liveSequence < 0 ? -1 : int(liveSamples.size());
}

int FakeQLX::GetLiveSamples(int ASequence, int AFirst, int AMaxCount, TDataPoints& ASamples)
{
    Count("GetLiveSamples");
    if (liveSequence < 0 || AFirst < 0 || AMaxCount < 0)
        return -1;
    // -2 when beginLiveReading ran after the caller took its sequence number.
    if (ASequence != liveSequence)
        return -2;
    // With 10 samples, AFirst 4 and AMaxCount 3, n = min(6, 3) = 3, so samples 4 to 6 are appended
    // after what ASamples already holds.
    const int n = std::clamp(int(liveSamples.size()) - AFirst, 0, AMaxCount);
    ASamples.insert(ASamples.end(), liveSamples.begin() + AFirst, liveSamples.begin() + AFirst + n);
    return n;
}

} // namespace qlx::studio::test
