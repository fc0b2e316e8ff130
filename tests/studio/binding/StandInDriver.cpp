// A stand-in for the driver library: the 22 functions the workbench binds,
// each counting its calls, with scripted answers. Built twice: complete, and
// without QLXZeroScale. The Stand... functions are the tests' handle on it.
#define QLX_DLL_BUILD
#include "driver/api/qlx_dll.h"

#include <cstring>
#include <map>
#include <string>

namespace {

std::map<std::string, int> calls;
std::map<std::string, int> lastArgument;
bool initialized = false;
int32_t status = 0;
int32_t coordCount = 0;
int32_t copyResult = 0; // QLXGetGraphCoord's answer; it fills its whole buffers
float floatAnswer = 0.0f;

void count(const char* name) { ++calls[name]; }

} // namespace

extern "C" {

QLX_API int StandInCalls(const char* name) { return calls[name]; }
QLX_API int StandInLastArgument(const char* name) { return lastArgument[name]; }
QLX_API void StandInScript(int32_t statusWord, int32_t rows, int32_t copied, float value)
{
    status = statusWord;
    coordCount = rows;
    copyResult = copied;
    floatAnswer = value;
}
QLX_API void StandInReset()
{
    calls.clear();
    lastArgument.clear();
    initialized = false;
    StandInScript(0, 0, 0, 0.0f);
}

QLX_API void QLX_CALL QLXInit(void) { count("QLXInit"); initialized = true; }
QLX_API void QLX_CALL QLXQuit(void) { count("QLXQuit"); initialized = false; }
QLX_API void QLX_CALL QLXSetup(void) { count("QLXSetup"); }
QLX_API int32_t QLX_CALL QLXStatus(void)
{
    count("QLXStatus");
    return initialized ? status : -1;
}
QLX_API int32_t QLX_CALL QLXBitStatus(int32_t bitNumber)
{
    count("QLXBitStatus");
    lastArgument["QLXBitStatus"] = bitNumber;
    if (!initialized)
        return -1;
    return bitNumber >= 1 && bitNumber <= 10 ? (status >> (bitNumber - 1)) & 1 : 0;
}
QLX_API void QLX_CALL QLXBack(void) { count("QLXBack"); }
QLX_API void QLX_CALL QLXCancel(void) { count("QLXCancel"); }
QLX_API float QLX_CALL QLXReadMaxFirmness(void) { count("QLXReadMaxFirmness"); return floatAnswer; }
QLX_API float QLX_CALL QLXReadLastFirmness(void) { count("QLXReadLastFirmness"); return floatAnswer + 1; }
QLX_API float QLX_CALL QLXReadEnergy(void) { count("QLXReadEnergy"); return 0.0f; }
QLX_API void QLX_CALL QLXDoFirmnessReading(void) { count("QLXDoFirmnessReading"); }
QLX_API void QLX_CALL QLXDoFirmnessAndMass(void) { count("QLXDoFirmnessAndMass"); }
QLX_API void QLX_CALL QLXDoAutoFirmnessReading(void) { count("QLXDoAutoFirmnessReading"); }
QLX_API float QLX_CALL QLXMeasureSpeed(void) { count("QLXMeasureSpeed"); return 0.0f; }
QLX_API float QLX_CALL QLXMeasureDistance(void) { count("QLXMeasureDistance"); return 0.0f; }
QLX_API float QLX_CALL QLXReadSize(void) { count("QLXReadSize"); return floatAnswer + 2; }
QLX_API void QLX_CALL QLXDoMassReading(void) { count("QLXDoMassReading"); }
QLX_API void QLX_CALL QLXCancelMass(void) { count("QLXCancelMass"); }
#ifndef STAND_IN_WITHOUT_ZERO_SCALE
QLX_API void QLX_CALL QLXZeroScale(void) { count("QLXZeroScale"); }
#endif
QLX_API float QLX_CALL QLXReadMass(void) { count("QLXReadMass"); return floatAnswer + 3; }
QLX_API int32_t QLX_CALL QLXGetCoordCnt(int32_t resolution)
{
    count("QLXGetCoordCnt");
    lastArgument["QLXGetCoordCnt"] = resolution;
    return coordCount;
}
QLX_API int32_t QLX_CALL QLXGetGraphCoord(float* x, float* y, int32_t size)
{
    count("QLXGetGraphCoord");
    lastArgument["QLXGetGraphCoord"] = size;
    // Every element of both buffers, so that a short buffer shows under
    // AddressSanitizer: row i at 0.5 i mm and i kg.
    for (int32_t i = 0; i < size; ++i) {
        x[i] = 0.5f * float(i);
        y[i] = float(i);
    }
    return copyResult;
}

} // extern "C"
