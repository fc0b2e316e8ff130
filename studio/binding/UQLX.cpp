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
    Quit();
}

void TQLX::Init()
{
    if (FInitialized)
        return;
    F.QLXInit();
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
    return F.QLXGetCoordCnt(std::int32_t(ADisplacementResolution));
}

TDataPoints TQLX::GetDatapoints(TDisplacementResolution ADisplacementResolution)
{
    TDataPoints result;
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

} // namespace qlx::studio
