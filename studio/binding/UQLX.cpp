/*
 * Forwards each operation of the driver binding to the matching entry of the driver's function
 * table, adding guards: Init and Quit track whether the driver is initialised, the curve reads
 * copy into local buffers and clip the driver's count, and the optional running-curve and version
 * entries are checked for null before use.
 */
#include "studio/binding/UQLX.h"

#include <algorithm>
#include <limits>

namespace qlx::studio {

TQLX::TQLX(const TQLXFunctions& AFunctions)
    : F(AFunctions)
{
}

TQLX::~TQLX()
{
    // Quit returns at once unless Init has run, so destroying an unused object never calls the
    // driver.
    Quit();
}

void TQLX::Init()
{
    if (FInitialized)
        return;
    F.QLXInit();
    // Set after the driver call, so a second Init returns before reaching the driver.
    FInitialized = true;
}

void TQLX::Quit()
{
    if (!FInitialized)
        return;
    F.QLXQuit();
    FInitialized = false;
}

void TQLX::Setup() { F.QLXSetup(); }
void TQLX::Back() { F.QLXBack(); }
void TQLX::DoFirmnessReading() { F.QLXDoFirmnessReading(); }
void TQLX::DoFirmnessAndMass() { F.QLXDoFirmnessAndMass(); }
void TQLX::DoAutoFirmnessReading() { F.QLXDoAutoFirmnessReading(); }
void TQLX::DoMassReading() { F.QLXDoMassReading(); }
void TQLX::Cancel() { F.QLXCancel(); }
void TQLX::CancelMass() { F.QLXCancelMass(); }
float TQLX::ReadMaxFirmness() { return F.QLXReadMaxFirmness(); }
float TQLX::ReadLastFirmness() { return F.QLXReadLastFirmness(); }
float TQLX::ReadSize() { return F.QLXReadSize(); }
float TQLX::ReadMass() { return F.QLXReadMass(); }
int TQLX::GetStatus() { return F.QLXStatus(); }
int TQLX::GetBitStatus(int ABitNumber) { return F.QLXBitStatus(ABitNumber); }

int TQLX::GetDatapointsCount(TDisplacementResolution ADisplacementResolution)
{
    // The enum's underlying value is passed as the driver's resolution argument.
    return F.QLXGetCoordCnt(std::int32_t(ADisplacementResolution));
}

TDataPoints TQLX::GetDatapoints(TDisplacementResolution ADisplacementResolution)
{
    TDataPoints result;
    // e.g. a count of 250 asks the driver for buffers of 251 elements and keeps at most 250 rows.
    const int count = GetDatapointsCount(ADisplacementResolution);
    // No curve, or a count whose buffer size would not fit the call.
    if (count < 1 || count == std::numeric_limits<int>::max())
        return result;
    // One element more than the rows: the driver refuses a buffer that is
    // not larger than its table.
    const int size = count + 1;
    TSingleArray x(std::size_t(size), 0.0f);
    TSingleArray y(std::size_t(size), 0.0f);
    const int copied = F.QLXGetGraphCoord(x.data(), y.data(), size);
    // Never more rows than the table has, whatever the driver answers.
    const int n = std::min(copied, count);
    result.reserve(std::size_t(std::max(n, 0)));
    for (int i = 0; i < n; ++i)
        result.push_back({x[std::size_t(i)], y[std::size_t(i)]});
    return result;
}

int TQLX::LiveSampleCount(int& ASequence)
{
    // Zeroed first, so a caller sees a sequence of 0 when the entry is absent.
    ASequence = 0;
    if (!F.QLXLiveSampleCount)
        return -1;
    std::int32_t sequence = 0;
    const std::int32_t count = F.QLXLiveSampleCount(&sequence);
    // Read through a fixed-width local because the driver writes a 32-bit integer.
    ASequence = sequence;
    return count;
}

int TQLX::GetLiveSamples(int ASequence, int AFirst, int AMaxCount, TDataPoints& ASamples)
{
    // A negative maximum would become a huge unsigned buffer size, so it is refused before
    // allocation.
    if (!F.QLXGetLiveSamples || AMaxCount < 0)
        return -1;
    TSingleArray deflection(std::size_t(AMaxCount), 0.0f);
    TSingleArray force(std::size_t(AMaxCount), 0.0f);
    const int copied = F.QLXGetLiveSamples(ASequence, AFirst, deflection.data(), force.data(), AMaxCount);
    // Never more than the arrays hold, whatever the driver answers.
    const int n = std::min(copied, AMaxCount);
    // Samples are appended, so ASamples can collect the results of several calls.
    for (int i = 0; i < n; ++i)
        ASamples.push_back({deflection[std::size_t(i)], force[std::size_t(i)]});
    // A negative driver answer is passed on unchanged; otherwise the number actually appended.
    return copied < 0 ? copied : n;
}

TInstrumentVersion TQLX::InstrumentVersion()
{
    if (!F.QLXInstrumentVersion)
        return {};
    std::int32_t generation = 0;
    std::int32_t model = 0;
    // The buffer's size goes to the driver with it, so the driver can bound the name it writes.
    char name[32] = {};
    // Only a return of 1 counts as success; any other value gives the empty version.
    if (F.QLXInstrumentVersion(&generation, &model, name, std::int32_t(sizeof name)) != 1)
        return {};
    return {int(generation), int(model), QString::fromLatin1(name)};
}

} // namespace qlx::studio
