// Arbitrary bytes from the instrument, in arbitrary bursts, into the serial
// receive or as HID reports, through framing, the reply decoding, the
// settings read and the end of reading, with the timers ticked, client reads
// and commands, link events and message boxes (which may receive more bytes
// while they are open) in between. Besides crashes, sanitizer reports and
// hangs, a finding is: a curve or exported value that is NaN or infinite,
// more than 4000 samples, a receive buffer beyond 500 characters, a
// coordinate table beyond its cap.
//
// Input: one setup byte, then records. Setup: bit 0 the instrument is on USB
// (else on the serial port of the record); bit 1 logged in with the settings
// read (bit 2: a model without a scale); bit 3 the calibration wizards open.
// A record starts with an op byte; its low three bits name it, the high five
// give it an argument a:
//   0  instrument bytes: a length byte n, then n bytes (one burst, one report)
//   1  the same, repeated a + 1 times in one burst
//   2  a Timer1 tick
//   3  a + 1 Timer2 ticks
//   4  client reads, the coordinate table at resolution a % 4
//   5  a client command (a picks it)
//   6  a link event (a picks it)
//   7  message boxes from now on answer with button a % 3 and, when a & 4,
//      run the next record while they are open

#include "common/MessageSeam.h"
#include "driver/protocol/NumberText.h"
#include "driver/protocol/TQLX32.h"
#include "driver/settings/ConfigRecord.h"
#include "driver/state/CalibrationWizards.h"
#include "driver/state/TForm2.h"
#include "tests/driver/core/FakeLinks.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

using namespace qlx;
using driver::TQLX32;

void expect(bool condition)
{
    if (!condition)
        std::abort();
}

void expectFinite(double value)
{
    expect(std::isfinite(value) && std::fabs(value) <= FLT_MAX);
}

const QString& configPath()
{
    static const QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                       ? QStringLiteral("/dev/shm/qlx-fuzz-XXXXXX")
                                       : QDir::tempPath() + QStringLiteral("/qlx-fuzz-XXXXXX"));
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("QLX_DLL.CFG"));
        driver::ConfigRecord record;
        record.setPortName("ttyS0");
        record.write(p);
        return p;
    }();
    return path;
}

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool atEnd() const { return at_ >= size_; }
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    QByteArray bytes(std::size_t n)
    {
        n = std::min(n, size_ - at_);
        const QByteArray chunk(reinterpret_cast<const char*>(data_ + at_), qsizetype(n));
        at_ += n;
        return chunk;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

class Session;

// Message boxes: answered as the input says; while one is open, the next
// record may run, as more bytes arrive during a real box's event loop.
class FuzzPresenter final : public IMessagePresenter {
public:
    Session* session = nullptr;
    MessageAnswer present(const UserMessage& message) override;
};

class Session {
public:
    Session(Input& input, FuzzPresenter& presenter) : input_(input), presenter_(presenter)
    {
        const std::uint8_t setup = input.byte();
        auto serial = std::make_unique<test::FakeSerialLink>();
        auto hid = std::make_unique<test::FakeHidLink>();
        serial_ = serial.get();
        hid_ = hid.get();
        hid_->present = setup & 1;
        qlx_ = std::make_unique<TQLX32>(configPath(), &graph_, driver::Transports{std::move(serial), std::move(hid)});
        graph_.Driver = {&qlx_->Results.FCursorStart, &qlx_->Results.FMaxIndex, &qlx_->Results.FGraphReady};
        graph_.Clipboard = nullptr;
        qlx_->Start();
        if (setup & 2)
            readSettings(setup & 4 ? "5.2" : "7.21");
        if (setup & 8) {
            wizards_ = std::make_unique<Wizards>(qlx_.get());
            qlx_->Wizards.AutoCalibrate = &wizards_->probe;
            qlx_->Wizards.CheckCalibrate = &wizards_->check;
            qlx_->Wizards.ScaleCalibrate = &wizards_->scale;
            qlx_->Wizards.EfmCalibrate = &wizards_->efm;
            qlx_->Wizards.EfmCalibrationOpened = true;
        }
        presenter_.session = this;
    }

    ~Session()
    {
        presenter_.session = nullptr;
        qlx_->Wizards.AutoCalibrate = nullptr;
        qlx_->Wizards.CheckCalibrate = nullptr;
        qlx_->Wizards.ScaleCalibrate = nullptr;
        qlx_->Wizards.EfmCalibrate = nullptr;
    }

    void run()
    {
        while (!input_.atEnd())
            step();
    }

    MessageAnswer answer(const UserMessage& message)
    {
        if (nestedReceive_ && depth_ < 3 && !input_.atEnd())
            step();
        switch (message.buttons) {
        case MessageButtons::OK: return MessageAnswer::OK;
        case MessageButtons::YesNo: return answer_ == 0 ? MessageAnswer::Yes : MessageAnswer::No;
        case MessageButtons::YesNoCancel:
            return answer_ == 0 ? MessageAnswer::Yes : answer_ == 1 ? MessageAnswer::No : MessageAnswer::Cancel;
        }
        return MessageAnswer::OK;
    }

private:
    struct Wizards {
        explicit Wizards(TQLX32* qlx) : probe(qlx), check(qlx), scale(qlx), efm(qlx) {}
        driver::TAutoCalibrate probe;
        driver::TCheckCalibrate check;
        driver::TForm4 scale;
        driver::TForm13 efm;
    };

    void deliver(const QByteArray& bytes)
    {
        if (qlx_->Link.UsbMode)
            hid_->report(bytes);
        else
            serial_->deliver(bytes);
    }

    void readSettings(const char* version)
    {
        deliver("60382u#");
        qlx_->Timer2Timer();
        for (const char* reply : {"500E?#", "14000M?#", "50T?#", "30m?#", "20n?#", "100q?#", "25p?#", "1.25g?#",
                                  "1000H?#", "1000F?#", "5000R?#", "30y?#"})
            deliver(reply);
        deliver(QByteArray(version) + "V?#");
        qlx_->Timer1Timer();
    }

    void step()
    {
        ++depth_;
        const std::uint8_t op = input_.byte();
        const int a = op >> 3;
        switch (op & 7) {
        case 0: deliver(input_.bytes(input_.byte())); break;
        case 1: deliver(input_.bytes(input_.byte()).repeated(a + 1)); break;
        case 2: qlx_->Timer1Timer(); break;
        case 3:
            for (int i = 0; i <= a; ++i)
                qlx_->Timer2Timer();
            break;
        case 4: clientReads(a % 4); break;
        case 5: clientCommand(a); break;
        case 6: linkEvent(a); break;
        case 7:
            answer_ = a % 3;
            nestedReceive_ = a & 4;
            break;
        }
        checkState();
        --depth_;
    }

    // What the exported read functions do, with their results checked.
    void clientReads(int resolution)
    {
        const int points = graph_.PointCount();
        if (qlx_->Results.FGraphReady && qlx_->Results.FMaxIndex >= 0 && qlx_->Results.FMaxIndex < points) {
            const auto at = std::size_t(qlx_->Results.FMaxIndex);
            expectFinite(graph_.YData[at]);
            expectFinite(driver::textToWholeNumber(QString::number(graph_.XData[at], 'f', 2)));
        }
        graph_.RequestCoordResolution(resolution);
        // The same table again proves nothing new and costs the most time.
        const bool sameTable = !newCurve_ && resolution == tableResolution_;
        if (qlx_->Results.FGraphReady && !sameTable) {
            newCurve_ = false;
            tableResolution_ = resolution;
            const int rows = graph_.CopyGraphExecute();
            expect(rows <= driver::CoordinateTable::MaxRows);
            for (const driver::CoordRow& row : graph_.AdvStringGrid2.Rows()) {
                expectFinite(row.Deflection);
                expectFinite(row.Force);
            }
        }
        expectFinite(qlx_->Results.FSize);
        expectFinite(qlx_->Results.FMass);
        qlx_->Status.FSizeReady = false;
        qlx_->Status.FMassReady = false;
        expectFinite(float(qlx_->Settings.measureSpeed.value_or(0)));
        expectFinite(driver::wholeMeasureDistance(qlx_->Settings.measureDistance));
    }

    void clientCommand(int which)
    {
        switch (which % 6) {
        case 0: qlx_->SendCommand("r"); break;
        case 1: qlx_->SendCommand("o"); break;
        case 2: qlx_->PrepareSetup(); break; // the setup dialog's start of a settings read
        case 3: qlx_->TransparentButton2Click(); break;
        case 4: qlx_->TransparentButton3Click(); break;
        case 5: qlx_->Busy.ZeroScalePending = true; qlx_->SendCommand("h"); break;
        }
    }

    void linkEvent(int which)
    {
        switch (which % 5) {
        case 0:
            serial_->portOpen = false;
            if (serial_->onLost)
                serial_->onLost();
            break;
        case 1:
            hid_->present = false;
            if (hid_->onLost)
                hid_->onLost();
            break;
        case 2:
            qlx_->Controls.ComboBoxDeviceName.itemIndex = int(qlx_->Controls.ComboBoxDeviceName.items.size()) - 1;
            qlx_->ComboBoxDeviceNameChange();
            break;
        case 3: // the device back in time for the search's next try
            hid_->present = true;
            qlx_->ReconnectTimerTimer();
            break;
        case 4: qlx_->ReconnectTimerTimer(); break;
        }
    }

    void checkState()
    {
        // A device the search opened is no link before the instrument answers.
        expect(!qlx_->Searching() || (qlx_->StatusWord() & 4) == 0);
        expect(qlx_->Reading.SampleCount >= 0 && qlx_->Reading.SampleCount <= TQLX32::MaxSamples);
        const driver::MessageFramer& receiver = qlx_->Link.Receiver;
        expect(receiver.ReceiveLength >= 0 && receiver.ReceiveLength <= driver::MessageFramer::Capacity);
        expectFinite(qlx_->Results.FEnergy);
        expectFinite(qlx_->Results.FLastFirmness);
        expectFinite(qlx_->Results.FSize);
        expectFinite(qlx_->Results.FMass);
        // A new curve is checked once, then acknowledged as a client would.
        if (qlx_->Status.FFirmnessReady) {
            expect(graph_.XData.size() == graph_.YData.size());
            expect(graph_.PointCount() <= TQLX32::MaxSamples);
            expect(qlx_->Results.FMaxIndex >= 0 && qlx_->Results.FMaxIndex < graph_.PointCount());
            expect(qlx_->Results.FCursorStart >= 0 && qlx_->Results.FCursorStart < graph_.PointCount());
            for (int i = 0; i < graph_.PointCount(); ++i) {
                expectFinite(graph_.XData[std::size_t(i)]);
                expectFinite(graph_.YData[std::size_t(i)]);
            }
            qlx_->Status.FFirmnessReady = false;
            newCurve_ = true;
        }
    }

    Input& input_;
    FuzzPresenter& presenter_;
    driver::TForm2 graph_;
    test::FakeSerialLink* serial_ = nullptr;
    test::FakeHidLink* hid_ = nullptr;
    std::unique_ptr<TQLX32> qlx_;
    std::unique_ptr<Wizards> wizards_;
    int answer_ = 0;
    bool nestedReceive_ = false;
    bool newCurve_ = false;
    int tableResolution_ = -1;
    int depth_ = 0;
};

MessageAnswer FuzzPresenter::present(const UserMessage& message)
{
    return session ? session->answer(message) : firstButton(message.buttons);
}

FuzzPresenter& presenter()
{
    static const auto installed = [] {
        auto p = std::make_shared<FuzzPresenter>();
        setMessagePresenter(p);
        return p;
    }();
    return *installed;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static int argc = 1;
    static char name[] = "receive_path_fuzzer";
    static char* argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);
    configPath();
    presenter();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input input(data, size);
    Session session(input, presenter());
    session.run();
    return 0;
}
