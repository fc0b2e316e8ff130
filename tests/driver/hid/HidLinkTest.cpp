// The driver's real USB HID link, HidApiLink with its reader thread, against
// the virtual instrument behind a stand-in for hidapi: login, settings read,
// a reading, and the instrument going away.
#include "driver/link/HidApiLink.h"
#include "driver/protocol/TQLX32.h"
#include "driver/state/TForm2.h"
#include "tests/driver/hid/HidStandIn.h"
#include "tests/support/EventLoopWait.h"
#include "tests/support/RecordingMessagePresenter.h"
#include "tests/support/Unprivileged.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

using namespace qlx;
using qlx::test::waitFor;
namespace standin = qlx::test::hidstandin;

namespace {

// A command as the driver hands it to the device: "0" and 21 characters.
std::string report(const std::string& command)
{
    return "0" + command + std::string(21 - command.size(), ' ');
}

// Another thread polls the status word the whole time, as the workbench's
// watcher does, and hands each word to a check; it stops with the scope.
class StatusPoller {
public:
    StatusPoller(const driver::TQLX32& qlx, std::function<void(int word)> check)
        : thread_([this, &qlx, check = std::move(check)] {
              while (!stop_) {
                  check(qlx.StatusWord());
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
              }
          })
    {
    }
    ~StatusPoller()
    {
        stop_ = true;
        thread_.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

class HidLink : public ::testing::Test {
protected:
    QTemporaryDir dir;
    test::ScopedRecordingPresenter messages;
    driver::TForm2 graph;

    std::unique_ptr<driver::TQLX32> startDriver()
    {
        auto qlx = std::make_unique<driver::TQLX32>(dir.filePath("QLX_DLL.CFG"), &graph);
        qlx->Start();
        return qlx;
    }
};

} // namespace

TEST_F(HidLink, LogsInReadsSettingsMeasuresAndNoticesTheInstrumentGoing)
{
    standin::plugIn({L"Keyboard", L"QLX 2", L"QLX"});
    auto qlx = startDriver();
    ASSERT_TRUE(qlx->Link.UsbMode);
    EXPECT_EQ(qlx->Controls.StatusBar1.panels[3], "USB");
    EXPECT_FALSE(qlx->Controls.ComboBoxDeviceName.enabled);

    std::atomic<int> linkDownWhileAttached{0};
    std::atomic<bool> attached{true};
    auto watcher = std::make_unique<StatusPoller>(*qlx, [&](int word) {
        if (attached && (word & 4) == 0)
            ++linkDownWhileAttached;
    });

    ASSERT_TRUE(waitFor([&] { return bool(qlx->Status.InstrumentResponding); })) << "the settings read did not end";
    EXPECT_TRUE(qlx->Link.FLoggedIn);
    EXPECT_TRUE(qlx->Status.FHasScale);
    EXPECT_EQ(qlx->ReadBack.VersionText, "QLX version: 7.21, RV-31");
    EXPECT_EQ(qlx->Controls.stepratio.text, "5000");
    const std::vector<std::string> login = standin::writtenReports();
    ASSERT_GE(login.size(), 3u);
    EXPECT_EQ(login[0], report("70836u"));
    EXPECT_EQ(login[1], report("?E"));
    EXPECT_EQ(login[2], report("?M"));

    qlx->SendCommand("r");
    ASSERT_TRUE(waitFor([&] { return bool(qlx->Status.FFirmnessReady); })) << "no reading arrived";
    ASSERT_GT(graph.PointCount(), 100);
    EXPECT_EQ(qlx->Results.FCursorStart, 3);
    EXPECT_DOUBLE_EQ(graph.XData[3], 0.0);
    EXPECT_GT(qlx->Results.FEnergy, 0.0f);
    EXPECT_TRUE(waitFor([&] { return bool(qlx->Status.FSizeReady); }));

    attached = false;
    standin::unplug();
    EXPECT_TRUE(waitFor([&] { return (qlx->StatusWord() & 4) == 0; })) << "bit 3 stayed set";
    EXPECT_FALSE(qlx->Link.FLoggedIn);
    EXPECT_EQ(qlx->CurrentTrayIcon().picture, driver::TrayIconState::Picture::Not);
    const std::size_t writtenBefore = standin::writtenReports().size();
    qlx->SendCommand("r"); // nothing goes out to a device that is gone
    EXPECT_EQ(standin::writtenReports().size(), writtenBefore);

    watcher.reset();
    EXPECT_EQ(linkDownWhileAttached, 0);
    EXPECT_EQ(messages->count(), 0);
    qlx.reset(); // stops nothing twice: the reader has ended
}

TEST_F(HidLink, WithoutADeviceNamedExactlyQlxTheDriverUsesTheSerialPort)
{
    standin::plugIn({L"Keyboard", L"QLX 2", L"qlx"});
    auto qlx = startDriver();
    EXPECT_FALSE(qlx->Link.UsbMode);
    EXPECT_EQ(qlx->Controls.StatusBar1.panels[3], "RS232");
    EXPECT_TRUE(standin::writtenReports().empty());
}

// An instrument that hidapi lists but cannot open is reported as refused
// only when its device file keeps this user out. Each check runs in a child
// process as a normal user; its exit code is 4 when the instrument was
// found, plus 2 when it opened, plus 1 when its file was named as refused.
TEST(HidAccessDeathTest, AnInstrumentTheUserMayNotOpenIsNamed)
{
    QTemporaryDir dir;
    // The folder stays searchable for the child, so a missing file reads as missing.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                      QFileDevice::ExeOther));
    const QString deviceFile = dir.filePath("hidraw7");
    QFile file(deviceFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(file.setPermissions({}));
    struct Case {
        const char* name;
        QString listedAs;
        int exitCode;
    };
    const Case cases[] = {
        {"a file of mode 0", deviceFile, 4 + 1},
        {"a file that is not there", dir.filePath("hidraw8"), 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        standin::plugInRefused(c.listedAs.toStdString());
        EXPECT_EXIT(
            {
                test::dropRootPrivileges();
                driver::HidApiLink link;
                const bool found = link.findInstrument();
                std::_Exit((found ? 4 : 0) + (link.hasDevice() ? 2 : 0) + (link.deniedDevice() == c.listedAs ? 1 : 0));
            },
            testing::ExitedWithCode(c.exitCode), "");
    }
}

TEST_F(HidLink, AnInstrumentPluggedInAgainIsFoundLogsInAndReadsItsSettings)
{
    standin::plugIn({L"Keyboard", L"QLX"});
    auto qlx = startDriver();
    ASSERT_TRUE(waitFor([&] { return bool(qlx->Status.InstrumentResponding); })) << "the settings read did not end";

    // The watcher's thread polls while the device goes and comes back.
    std::atomic<int> polls{0};
    auto watcher = std::make_unique<StatusPoller>(*qlx, [&](int) { ++polls; });

    standin::unplug();
    ASSERT_TRUE(waitFor([&] { return (qlx->StatusWord() & 4) == 0; })) << "bit 3 stayed set";
    EXPECT_TRUE(qlx->Searching());
    EXPECT_EQ(qlx->StatusWord() & 64, 0);

    standin::plugIn({L"Keyboard", L"QLX"}); // a new device behind the same product name
    ASSERT_TRUE(waitFor([&] { return (qlx->StatusWord() & 4) == 4; }, 5000)) << "not found again";
    ASSERT_TRUE(waitFor([&] { return bool(qlx->Status.InstrumentResponding); })) << "no settings read after it";
    EXPECT_FALSE(qlx->Searching());
    EXPECT_EQ(qlx->CurrentTrayIcon().picture, driver::TrayIconState::Picture::Green);
    const std::vector<std::string> again = standin::writtenReports();
    ASSERT_GE(again.size(), 3u);
    EXPECT_EQ(again[0], report("70836u"));
    EXPECT_EQ(again[1], report("?E"));
    EXPECT_EQ(again[2], report("?M"));

    qlx->SendCommand("r");
    EXPECT_TRUE(waitFor([&] { return bool(qlx->Status.FFirmnessReady); })) << "no reading on the new device";

    watcher.reset();
    EXPECT_GT(polls, 0);
    EXPECT_EQ(messages->count(), 0);
}
