// The values of the last readings and the settings the setup dialog shows.
#include "driver/api/DriverLibrary.h"
#include "driver/api/qlx_dll.h"

#include "common/MessageSeam.h"
#include "driver/protocol/NumberText.h"

using namespace qlx;
using namespace qlx::api;

namespace {

// One fixed title for all the reads here. Each caller passes its own text.
bool ready(const char* text)
{
    return requireInit(text, "Call sequence error");
}

} // namespace

extern "C" {

QLX_API float QLX_CALL QLXReadMaxFirmness(void)
{
    return guarded(-1.0f, []() -> float {
        if (!ready("Can not call QLXReadMaxFirmness() before a calling QLXInit()"))
            return -1.0f;
        driver::TQLX32& d = driverObject();
        const driver::TForm2& graph = *library().Form2;
        // Accepts only a pending reading whose maximum index lies inside the graph's points. For
        // example, FMaxIndex -1, or an index equal to PointCount, stores -1 and returns it.
        if (!d.Status.FFirmnessReady || d.Results.FMaxIndex < 0 || d.Results.FMaxIndex >= graph.PointCount()) {
            d.Results.FMaxFirmness = -1.0f;
            return -1.0f;
        }
        const auto at = std::size_t(d.Results.FMaxIndex);
        // The force comes from YData at the maximum. The deflection comes from XData, is formatted
        // to two decimals and then turned into the whole number that QLXMaxFirmnessPoint serves.
        d.Results.FMaxFirmness = float(graph.YData[at]);
        d.Results.FMaxFirmnessPoint = driver::textToWholeNumber(QString::number(graph.XData[at], 'f', 2));
        // Clearing the flag acknowledges the reading. From here on, QLXReadLastFirmness and
        // QLXReadEnergy return -1 until the next reading.
        d.Status.FFirmnessReady = false;
        return d.Results.FMaxFirmness;
    });
}

QLX_API float QLX_CALL QLXMaxFirmnessPoint(void)
{
    return guarded(-1.0f, []() -> float {
        // Shows no message. It returns whatever the last successful QLXReadMaxFirmness stored,
        // which can be -1.
        return library().DriverInitialized ? driverObject().Results.FMaxFirmnessPoint : -1.0f;
    });
}

QLX_API float QLX_CALL QLXReadLastFirmness(void)
{
    return guarded(-1.0f, []() -> float {
        if (!ready("Can not call QLXReadLastFirness() before a calling QLXInit()"))
            return -1.0f;
        // Reads without clearing the flag, so it can be repeated until QLXReadMaxFirmness
        // acknowledges the reading.
        return driverObject().Status.FFirmnessReady ? driverObject().Results.FLastFirmness : -1.0f;
    });
}

QLX_API float QLX_CALL QLXReadEnergy(void)
{
    return guarded(-1.0f, []() -> float {
        if (!ready("Can not call QLXReadEnergy() before a calling QLXInit()"))
            return -1.0f;
        return driverObject().Status.FFirmnessReady ? driverObject().Results.FEnergy : -1.0f;
    });
}

QLX_API float QLX_CALL QLXReadSize(void)
{
    return guarded(-1.0f, []() -> float {
        if (!ready("Can not call QLXReadSize() before a call to QLXInit()"))
            return -1.0f;
        // The value is taken first and the flag cleared afterwards. A second call returns -1 until
        // a new size arrives.
        const float size = driverObject().Status.FSizeReady ? driverObject().Results.FSize : -1.0f;
        driverObject().Status.FSizeReady = false;
        return size;
    });
}

QLX_API float QLX_CALL QLXReadMass(void)
{
    return guarded(-1.0f, []() -> float {
        if (!ready("Can not call QLXReadMass() before a call to QLXInit()"))
            return -1.0f;
        if (!driverObject().Status.FHasScale) {
            showNoScaleMessage();
            return -1.0f;
        }
        // As with size, each mass is returned once, and the next call gives -1.
        const float mass = driverObject().Status.FMassReady ? driverObject().Results.FMass : -1.0f;
        driverObject().Status.FMassReady = false;
        return mass;
    });
}

QLX_API float QLX_CALL QLXMeasureSpeed(void)
{
    return guarded(-1.0f, []() -> float {
        if (!ready("Can not call QLXMeasureSpeed() before a call to QLXInit()"))
            return -1.0f;
        // A speed not yet read from the instrument gives 0.0, not -1.
        return float(driverObject().Settings.measureSpeed.value_or(0));
    });
}

QLX_API float QLX_CALL QLXMeasureDistance(void)
{
    return guarded(-1.0f, []() -> float {
        if (!ready("Can not call QLXMeasureDistance() before a call to QLXInit()"))
            return -1.0f;
        return driver::wholeMeasureDistance(driverObject().Settings.measureDistance);
    });
}

} // extern "C"
