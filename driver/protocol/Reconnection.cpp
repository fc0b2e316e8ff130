// Finding a lost instrument again: the search once a second, the device it
// opens on trial, and the link taken up again when the instrument answers.
#include "driver/protocol/TQLX32.h"

#include "driver/link/SerialPortNames.h"

namespace qlx::driver {

void TQLX32::LinkLost()
{
    CloseLink();
    emit instrumentIdentified(0, 0); // the link found again may lead to another instrument
    if (searching_)
        return; // a device the search opened went away: the next tick tries again
    Link.FLoggedIn = false;
    Status.InstrumentResponding = false;
    Scheduler.LinkWatch = false;
    Controls.Gauge1.visible = false;
    // Nothing of the lost link carries over: half a message, commands parked
    // for it, the samples of a reading it can no longer finish.
    Link.Receiver.reset();
    rxPending_.truncate(0);
    rxPos_ = 0;
    Scheduler.DeferNextCommand = false;
    Scheduler.PendingSerialCommand.clear();
    Scheduler.PendingUsbCommands.clear();
    Reading.SampleCount = 0;
    if (Link.UsbMode || (!Link.LinkPortName.isEmpty() && nameOutlivesDevice(Link.LinkPortName))) {
        searching_ = true;
        ReconnectTimer.setEnabled(true);
    }
    UpdateTrayIcon();
}

void TQLX32::CloseLink()
{
    // Status bit 3 is read by other threads: it clears before the trial mark does.
    if (Link.UsbMode) {
        usbLost_ = true;
        transports_.hid->close();
    } else {
        CloseSerialPort();
    }
    attemptUnanswered_ = false;
}

void TQLX32::ReconnectTimerTimer()
{
    if (!searching_) {
        ReconnectTimer.setEnabled(false);
        return;
    }
    // A device opened at the last tick that has not answered is opened anew:
    // the name may lead to another device by now (an adapter plugged in again).
    if (attemptUnanswered_)
        CloseLink();
    Link.Receiver.reset();
    attemptUnanswered_ = true;
    if (Link.UsbMode) {
        if (!transports_.hid->findInstrument() || !transports_.hid->hasDevice()) {
            attemptUnanswered_ = false;
            return;
        }
        usbLost_ = false;
        nrWriteStr(UsbLogin);
    } else {
        if (!OpenSerialDevice(Link.LinkPortName)) {
            attemptUnanswered_ = false;
            return;
        }
        transports_.serial->discardInput();
        WriteToPort(SerialLogin);
    }
}

void TQLX32::LinkFound()
{
    searching_ = false;
    ReconnectTimer.setEnabled(false);
    reconnected_ = true;
    // Opened by the driver itself, as at the start: the watchdog guards the
    // settings read, and the port is the one to open at the next start again.
    Link.FPortOpened = true;
    if (!Link.UsbMode)
        Link.Config.setPortName(Link.LinkPortName.toLocal8Bit());
    attemptUnanswered_ = false;
}

void TQLX32::StopSearch()
{
    searching_ = false;
    ReconnectTimer.setEnabled(false);
    if (attemptUnanswered_)
        CloseLink();
}

} // namespace qlx::driver
