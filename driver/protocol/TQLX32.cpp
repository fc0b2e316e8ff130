/*
 * Runs the driver's link to the instrument. The constructor routes the transports' callbacks into
 * the receive and loss handlers. Start chooses USB when an HID instrument is found, otherwise the
 * serial port stored in the configuration record, and then sends the login. Outgoing text goes
 * through SendCommand, which either writes at once or queues while Scheduler.DeferNextCommand is
 * set and lets Timer2 deliver it. Serial bytes are framed one at a time and HID reports are handed
 * over whole; each complete message reaches DecodeMessage, and StatusWord and CurrentTrayIcon
 * report the resulting state.
 */
#include "driver/protocol/TQLX32.h"

#include "common/MessageSeam.h"
#include "driver/link/DeviceAccess.h"
#include "driver/link/HidApiLink.h"
#include "driver/link/QtSerialLink.h"
#include "driver/link/SerialPortNames.h"
#include "driver/protocol/AccessMessages.h"
#include "driver/state/TForm2.h"

#include <utility>

namespace qlx::driver {

Transports Transports::real()
{
    return {std::make_unique<QtSerialLink>(), std::make_unique<HidApiLink>()};
}

TQLX32::TQLX32(const QString& configPath, TForm2* graph, Transports transports, QObject* parent)
    : QObject(parent), graph_(graph), transports_(std::move(transports))
{
    Link.ConfigPath = configPath;
    Controls.Label3.text = configPath;
    // Sized for bursts of serial input, so that appending rarely reallocates.
    rxPending_.reserve(4096);
    QObject::connect(&Timer1.qtimer(), &QTimer::timeout, this, &TQLX32::Timer1Timer);
    QObject::connect(&Timer2.qtimer(), &QTimer::timeout, this, &TQLX32::Timer2Timer);
    Timer1.setInterval(200);
    Timer2.setInterval(200);
    QObject::connect(&ReconnectTimer.qtimer(), &QTimer::timeout, this, &TQLX32::ReconnectTimerTimer);
    ReconnectTimer.setInterval(1000);

    // The lambdas capture this; the destructor clears them again.
    transports_.serial->onReadyRead = [this] { ComPort1RxChar(); };
    transports_.serial->onLost = [this] { LinkLost(); };
    transports_.hid->onReport = [this](const QByteArray& report) {
        nrHid1AfterReceive(report.constData(), int(report.size()));
    };
    transports_.hid->onLost = [this] { LinkLost(); };
    // Only the graph pointer is captured, so the slot does not reach into this object's members.
    if (TForm2* graph = graph_)
        connect(this, &TQLX32::curveReady, this, [graph](const ReadingCurve& curve) { graph->ShowCurve(curve); });
}

TQLX32::~TQLX32()
{
    // The transports are destroyed after this body runs, so clearing their handlers keeps a late
    // callback from entering a half-destroyed driver.
    transports_.serial->onReadyRead = nullptr;
    transports_.serial->onLost = nullptr;
    transports_.hid->onReport = nullptr;
    transports_.hid->onLost = nullptr;
    Controls.TrayIcon.added = false;
}

void TQLX32::Start()
{
    // std::exchange returns the previous flag, so a second call sees true and leaves.
    if (std::exchange(started_, true))
        return;
    Timer1.setEnabled(true); // one step right after the start
    Link.FPortOpened = false;
    // This decides Link.UsbMode, which selects the branch below.
    FindHidInstrument();
    Timer2.setEnabled(true);
    if (Link.UsbMode) {
        Controls.ComboBoxDeviceName.enabled = false;
        Controls.Label5.enabled = false;
        // Over USB no serial port is opened, but the link still counts as opened.
        Link.FPortOpened = true;
        ArmWatchdog();
        ResetReceiveState();
        SendCommand(UsbLogin);
    } else {
        Controls.ComboBoxDeviceName.enabled = true;
        Controls.Label5.enabled = true;
        Controls.ComboBoxDeviceName.items = listSerialPorts(transports_.serial->systemPorts());
        // A Missing record opens no port, but the tray icon is still added below.
        switch (Link.Config.read(Link.ConfigPath)) {
        case ConfigRecord::ReadResult::Missing:
            break; // the user picks a port in the setup dialog
        case ConfigRecord::ReadResult::WrongVersion:
            showMessage("Invalid configuration", "'QLX_DLL.CFG' is an incorrect version.");
            return; // no port and no notification icon
        case ConfigRecord::ReadResult::Ok:
            OpenStoredPort();
            break;
        }
    }
    Controls.TrayIcon.added = true;
    UpdateTrayIcon();
}

void TQLX32::Quit()
{
    StopSearch();
    if (Link.UsbMode) {
        SendCommand("ou");
    } else if (serialOpen_) {
        WriteToPort("ou");
        CloseSerialPort();
    }
    Status.InstrumentResponding = false;
}

void TQLX32::OpenStoredPort()
{
    const QString stored = QString::fromLocal8Bit(Link.Config.portName());
    const bool listed = SelectStoredPort(stored);
    // The open is only tried for a port the system still lists.
    if (listed && OpenSerialDevice(stored)) {
        // Drops stale input, so the first bytes framed are the reply to this login.
        transports_.serial->discardInput();
        Link.LinkPortName = stored;
        Link.FPortOpened = true;
        Scheduler.DeferNextCommand = false;
        ResetReceiveState();
        Timer2.setInterval(200);
        SendCommand(SerialLogin);
        ArmWatchdog();
        return;
    }
    beep();
    // A port that has vanished is forgotten in memory; the file keeps it until a closing writes
    // the record.
    if (!listed) {
        Controls.ComboBoxDeviceName.itemIndex = -1;
        Link.Config.setPortName({});
    }
    // A listed port that cannot be opened (in use by another program) stays
    // stored, so that the next start tries it again.
    showMessage("Serial port not available",
                "QLX interface could not connect to the current selected serial port.\n"
                "Choose an available port under 'SETUP'");
    // The access message appears only when a listed port refused the open for lack of permission.
    if (listed && transports_.serial->lastOpenDenied())
        showSerialAccessDenied(stored, currentUserName());
}

bool TQLX32::OpenSerialDevice(const QString& portName)
{
    // Clears any half-framed message left from an earlier port.
    Link.Receiver.reset();
    Link.DeviceName = serialDeviceName(portName);
    serialOpen_ = transports_.serial->open(Link.DeviceName);
    return serialOpen_;
}

void TQLX32::CloseSerialPort()
{
    transports_.serial->close();
    serialOpen_ = false;
}

bool TQLX32::FindHidInstrument()
{
    const bool found = transports_.hid->findInstrument();
    if (found)
        UpdateTreeInfo();
    if (const QString denied = transports_.hid->deniedDevice(); found && !denied.isEmpty())
        showUsbAccessDenied(denied);
    Link.UsbMode = found;
    // Panel 3 of the status bar names the transport in use.
    Controls.StatusBar1.panels[3] = found ? QStringLiteral("USB") : QStringLiteral("RS232");
    return found;
}

bool TQLX32::SelectStoredPort(const QString& name)
{
    Controls.ComboBoxDeviceName.items = listSerialPorts(transports_.serial->systemPorts());
    Controls.ComboBoxDeviceName.itemIndex = -1;
    const qsizetype at = Controls.ComboBoxDeviceName.items.indexOf(name);
    // The empty-name test also rejects an empty entry that indexOf might have matched.
    if (name.isEmpty() || at < 0)
        return false;
    Controls.ComboBoxDeviceName.itemIndex = int(at);
    return true;
}

void TQLX32::ComboBoxDeviceNameChange()
{
    const QString picked = Controls.ComboBoxDeviceName.text();
    if (picked.isEmpty())
        return;
    StopSearch(); // the user's pick wins
    Link.LinkPortName = picked;
    const QString device = serialDeviceName(picked);
    // Picking the port that is already open keeps the handle; a different port closes the old one
    // and clears the login.
    const bool samePortOpen = serialOpen_ && Link.DeviceName == device;
    if (!samePortOpen && serialOpen_) {
        CloseSerialPort();
        Link.FLoggedIn = false;
        UpdateTrayIcon();
    }
    // The pick is stored even when the open below fails.
    Link.Config.setPortName(picked.toLocal8Bit());
    if (!samePortOpen) {
        Link.DeviceName = device;
        serialOpen_ = transports_.serial->open(Link.DeviceName);
        if (!serialOpen_ && transports_.serial->lastOpenDenied())
            showSerialAccessDenied(picked, currentUserName());
    }
    // This bypasses deferral and the search guard; it is dropped if the port did not open.
    WriteToPort(SerialLogin);
    ResetReceiveState();
    Status.InstrumentResponding = false;
    Link.FPortChosen = true;
    UpdateTrayIcon(); // the icon tells whether the picked port opened
}

void TQLX32::SendCommand(const QByteArray& text)
{
    if (attemptUnanswered_)
        return; // a device the search opened takes commands once it answers the login
    if (Link.UsbMode) {
        if (Scheduler.DeferNextCommand) {
            // USB commands are queued one entry per command, while serial commands are joined into
            // one string.
            Scheduler.PendingUsbCommands.append(text);
            // Timer2 is restarted, so the queued text goes out about 200 ms later.
            Timer2.setInterval(200);
            Timer2.setEnabled(true);
        } else {
            nrWriteStr(text);
        }
    } else if (serialOpen_) {
        if (Scheduler.DeferNextCommand) {
            Scheduler.PendingSerialCommand += text; // commands carry no framing: back to back is the same
            Timer2.setInterval(200);
            Timer2.setEnabled(true);
        } else {
            WriteToPort(text);
        }
    }
    // serial port closed: the command is dropped
}

void TQLX32::WriteToPort(const QByteArray& text)
{
    if (serialOpen_)
        transports_.serial->write(text);
}

void TQLX32::nrWriteStr(const QByteArray& text)
{
    // A leading '0' is added, and text shorter than 21 characters is padded with spaces. For
    // example, "?E" becomes "0?E" plus 19 spaces, 22 bytes in all; longer text is sent uncut.
    QByteArray report = "0" + text;
    if (text.size() < 21)
        report.append(21 - text.size(), ' ');
    transports_.hid->sendString(report);
}

void TQLX32::ComPort1RxChar()
{
    char chunk[256];
    qint64 n = 0;
    // Drains everything available before framing starts.
    while ((n = transports_.serial->read(chunk, sizeof chunk)) > 0)
        rxPending_.append(chunk, n);
    // rxPos_ is a member and is advanced before DecodeMessage runs. A nested event loop inside the
    // decoder can re-enter this method; that call resumes at the next unframed byte, so no byte is
    // framed twice.
    while (rxPos_ < rxPending_.size()) {
        if (Link.Receiver.appendSerialByte(rxPending_[rxPos_++]))
            DecodeMessage();
    }
    // The buffer is emptied and rewound only after every byte in it has been framed.
    if (rxPos_ >= rxPending_.size()) {
        rxPending_.truncate(0);
        rxPos_ = 0;
    }
}

void TQLX32::nrHid1AfterReceive(const char* buffer, int received)
{
    // A negative count is treated as an empty report.
    Link.Receiver.takeHidReport(buffer, std::size_t(std::max(received, 0)));
    DecodeMessage();
}

void TQLX32::UpdateTreeInfo()
{
    // The tree is rebuilt from scratch and stays empty when no HID device is present.
    Controls.TreeView1.clear();
    if (!transports_.hid->hasDevice())
        return;
    Controls.TreeView1.append("General HID Info");
    const HidCapabilities caps = transports_.hid->capabilities();
    // A group with a zero count is left out. For example, inputValues 2 adds "Input Values", "
    // Input Values 0" and "  Input Values 1".
    const auto addGroup = [this](const char* group, const char* item, int count) {
        if (count == 0)
            return;
        Controls.TreeView1.append(group);
        for (int i = 0; i < count; ++i)
            Controls.TreeView1.append(QStringLiteral("  ") + item + QString::number(i));
    };
    addGroup("Input Buttons", "Input Button ", caps.inputButtons);
    addGroup("Input Values", "Input Values ", caps.inputValues);
    addGroup("Output Buttons", "Output Button ", caps.outputButtons);
    addGroup("Output Values", "Output Values ", caps.outputValues);
    addGroup("Feature Buttons", "Feature Button ", caps.featureButtons);
    addGroup("Feature Values", "Feature Values ", caps.featureValues);
}

int TQLX32::StatusWord() const
{
    // Bit n is value 2^(n-1), so LinkOpen is bit 3 (value 4), and value 8 is never set here. For
    // example, firmness ready, link open and responding give 1+4+64 = 69.
    int word = 0;
    if (Status.FFirmnessReady) word |= 1;
    if (Status.FSizeReady) word |= 2;
    if (LinkOpen()) word |= 4;
    if (Status.ProbeAtTop) word |= 16;
    if (Status.ProbeAtBottom) word |= 32;
    if (Status.InstrumentResponding) word |= 64;
    if (Status.FMassReady) word |= 128;
    if (Status.FHasScale) word |= 256;
    if (Status.SetupOpen) word |= 512;
    return word;
}

TrayIconState TQLX32::CurrentTrayIcon() const
{
    TrayIconState icon;
    icon.added = Controls.TrayIcon.added;
    // A closed link takes precedence over the login flag.
    if (!LinkOpen()) {
        icon.picture = TrayIconState::Picture::Not;
        icon.tip = QStringLiteral("Serial port not available");
    } else if (Link.FLoggedIn) {
        icon.picture = TrayIconState::Picture::Green;
        icon.tip = QStringLiteral("QLX interface installed, QLX responding and logged in");
    } else {
        icon.picture = TrayIconState::Picture::Red;
        icon.tip = QStringLiteral("QLX interface installed, QLX not responding");
    }
    return icon;
}

void TQLX32::UpdateTrayIcon()
{
    // The icon is replaced only while it is added, but the signals are emitted in every case.
    if (Controls.TrayIcon.added)
        Controls.TrayIcon = CurrentTrayIcon();
    emit linkStateChanged();
    emit stateChanged();
}

} // namespace qlx::driver
