// Commands to the instrument: readings, cancelling, the scale, probe and settings.
#include "driver/api/DriverLibrary.h"
#include "driver/api/qlx_dll.h"

#include "common/MessageSeam.h"

using namespace qlx;
using namespace qlx::api;

namespace {

// The not-initialised text of a command function, as its siblings word it.
QByteArray sequenceText(const char* function)
{
    // Builds the not-initialised text for one function. For "QLXBack" it gives "Can not call
    // QLXBack() before a call to QLXInit()".
    return QByteArray("Can not call ") + function + "() before a call to QLXInit()";
}

bool ready(const char* function)
{
    // Each command sends nothing when this is false. Every function passes its own name, so the
    // message names the function the client called.
    return requireInit(sequenceText(function).constData(), "Call sequence error");
}

// The scale flag is read only after the init check has passed. Without a scale, the no-scale
// message is shown and the caller sends nothing.
bool readyWithScale(const char* function)
{
    if (!ready(function))
        return false;
    if (!library().Driver->Status.FHasScale) {
        showNoScaleMessage();
        return false;
    }
    return true;
}

// Setup and Calibrate are disabled while a reading is armed, and only QLXCancel below enables them
// again. stateChanged is emitted before the command goes out, so listeners see the locked controls
// first.
void armReading(const char* function, const QByteArray& command)
{
    if (!ready(function))
        return;
    driverObject().Controls.Setup.enabled = false;
    driverObject().Controls.Calibrate.enabled = false;
    emit driverObject().stateChanged();
    driverObject().SendCommand(command);
}

} // namespace

extern "C" {

QLX_API void QLX_CALL QLXDoFirmnessReading(void)
{
    guarded([] { armReading("QLXDoFirmnessReading", "r"); });
}

QLX_API void QLX_CALL QLXDoAutoFirmnessReading(void)
{
    guarded([] { armReading("QLXDoAutoFirmnessReading", "t"); });
}

QLX_API void QLX_CALL QLXDoFirmnessAndMass(void)
{
    guarded([] {
        // The init check comes first here because the command is chosen from Status.FHasScale.
        // With a scale the command is "l"; without one it is "r", a plain firmness reading.
        if (ready("QLXDoFirmnessAndMass"))
            armReading("QLXDoFirmnessAndMass", driverObject().Status.FHasScale ? "l" : "r");
    });
}

QLX_API void QLX_CALL QLXDoMassReading(void)
{
    guarded([] {
        // A mass reading needs a scale. Without one, readyWithScale has already shown its message
        // and nothing is armed.
        if (readyWithScale("QLXDoMassReading"))
            armReading("QLXDoMassReading", "c");
    });
}

QLX_API void QLX_CALL QLXCancel(void)
{
    guarded([] {
        if (!requireInit("Can not call QLXCancelOperation() before a call to QLXInit()", "QLX32 not initialized"))
            return;
        // Undoes the locking done by armReading before the cancel command "o" is sent.
        driverObject().Controls.Setup.enabled = true;
        driverObject().Controls.Calibrate.enabled = true;
        emit driverObject().stateChanged();
        driverObject().SendCommand("o");
    });
}

QLX_API void QLX_CALL QLXCancelMass(void)
{
    guarded([] {
        if (readyWithScale("QLXCancelMass"))
            driverObject().SendCommand("f");
    });
}

QLX_API void QLX_CALL QLXZeroScale(void)
{
    guarded([] {
        if (!readyWithScale("QLXZeroScale"))
            return;
        driverObject().SendCommand("h");
        // The pending flag is set only after "h" has gone out, and only when a scale is present.
        driverObject().Busy.ZeroScalePending = true;
    });
}

QLX_API void QLX_CALL QLXBack(void)
{
    guarded([] {
        // When the probe is already at the top, nothing is sent.
        if (ready("QLXBack") && !driverObject().Status.ProbeAtTop)
            driverObject().SendCommand("B");
    });
}

QLX_API void QLX_CALL QLXSetMeasureSpeed(int32_t millimetresPerSecond)
{
    guarded([millimetresPerSecond] {
        if (!ready("QLXSetMeasureSpeed"))
            return;
        // The bounds are inclusive, so 5 and 20 are accepted. The value is framed between "o" and
        // "n": 12 is sent as "o12n".
        if (millimetresPerSecond < 5 || millimetresPerSecond > 20) {
            showMessage("Incorrect Speed Setting", "Measure Speed should be in the range 5 - 20mm/sec");
            return;
        }
        driverObject().SendCommand("o" + QByteArray::number(millimetresPerSecond) + "n");
    });
}

QLX_API void QLX_CALL QLXSetMeasureDistance(int32_t tenthsOfMillimetre)
{
    guarded([tenthsOfMillimetre] {
        if (!ready("QLXSetMeasureDistance"))
            return;
        // Accepts 10 to 200 inclusive. For example, 55 is sent as "o55q".
        if (tenthsOfMillimetre < 10 || tenthsOfMillimetre > 200) {
            showMessage("Incorrect Measure Distance", "Measure Distance should be in the range 0.1 - 20mm");
            return;
        }
        driverObject().SendCommand("o" + QByteArray::number(tenthsOfMillimetre) + "q");
    });
}

QLX_API void QLX_CALL QLXNoScale(void)
{
    // Needs no init check: it only shows the message.
    guarded([] { showNoScaleMessage(); });
}

} // extern "C"
