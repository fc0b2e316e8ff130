// The "History" page of the settings dialog: local or server, the fields
// written into the settings as they are left (a port that is none
// refused), TLS mode and CA file, and "Test connection" with the password
// asked only when the password file has none, kept for the run, and asked
// again when the server refuses it.
#include "studio/store/HistoryServerPasswords.h"
#include "tests/studio/app/SettingsFixture.h"

#include <QSysInfo>

namespace qlx::studio::test {
namespace {

// Apart from host and port the fields are fixed, so the expected settings are compared whole, TLS
// mode and CA file at their defaults included.
THistoryServerSettings Server(const QString& AHost, int APort)
{
    THistoryServerSettings server;
    server.Host = AHost;
    server.Port = APort;
    server.Database = QStringLiteral("fruit");
    server.User = QStringLiteral("station_2");
    return server;
}

class HistoryPageTest : public SettingsFixture {
protected:
    // The frame is rebuilt each time the page is opened, so callers must take the returned
    // reference again after switching pages.
    THistoryFrame& open()
    {
        form.FrameSelectionClick(form.SpdBtnHistory);
        EXPECT_EQ(form.CurrentPage(), TAppSettingsPage::History);
        return *form.HistoryFrame();
    }
    // A server of the test's own login (passwords are kept per login for the run).
    void useServer(THistoryFrame& AFrame, const QString& AUser)
    {
        // Leaving the fields writes host and user into the settings, where the test reads the
        // server back.
        AFrame.SwitchHistoryLocation(AFrame.SpeedButtonHistoryServer);
        AFrame.EdtHistoryHost.Text = QStringLiteral("history.lab");
        AFrame.EdtHistoryUser.Text = AUser;
        AFrame.HistoryFieldExit();
    }

    // The history page parts are fakes whose probe, password prompt and CA file picker the tests
    // script and inspect.
    TAppSettingsForm form{settings, {}, picker, fileManager, historyPage.parts()};
};

TEST_F(HistoryPageTest, TheServerFieldsCountOnlyForAServer)
{
    THistoryFrame& frame = open();
    EXPECT_TRUE(frame.SpeedButtonHistoryLocal.Down);
    EXPECT_FALSE(frame.SpeedButtonHistoryServer.Down);
    EXPECT_EQ(frame.StationPlaceholder, QSysInfo::machineHostName());
    EXPECT_EQ(frame.EdtHistoryPort.Text, QStringLiteral("5432"));
    EXPECT_EQ(frame.EdtHistoryDatabase.Text, QStringLiteral("qlx_history"));
    EXPECT_EQ(frame.CbxHistoryTlsMode.Items, QStringList({"disable", "require", "verify-full"}));
    // Index 1 is "require", the default TLS mode.
    EXPECT_EQ(frame.CbxHistoryTlsMode.ItemIndex, 1);
    const auto serverControls = [&] {
        return std::vector<bool>{frame.EdtHistoryHost.Enabled, frame.EdtHistoryPort.Enabled,
                                 frame.EdtHistoryDatabase.Enabled, frame.EdtHistoryUser.Enabled,
                                 frame.CbxHistoryTlsMode.Enabled, frame.BtnTestHistoryConnection.Enabled};
    };
    // All six server controls are disabled while the history is local.
    EXPECT_EQ(serverControls(), std::vector<bool>(6, false));
    EXPECT_TRUE(frame.EdtHistoryStation.Enabled); // the local history names its station too
    frame.SwitchHistoryLocation(frame.SpeedButtonHistoryServer);
    EXPECT_EQ(settings.History().Location, THistoryLocation::Server);
    EXPECT_EQ(serverControls(), std::vector<bool>(6, true));
    // The CA file button is enabled only for verify-full, not for the default mode.
    EXPECT_FALSE(frame.BtnSelectHistoryCaFile.Enabled);
    // A page built anew shows what was chosen.
    form.FrameSelectionClick(form.SpdBtnLogging);
    EXPECT_TRUE(open().SpeedButtonHistoryServer.Down);
    form.HistoryFrame()->SwitchHistoryLocation(form.HistoryFrame()->SpeedButtonHistoryLocal);
    EXPECT_EQ(settings.History().Location, THistoryLocation::Local);
}

TEST_F(HistoryPageTest, FieldsGoIntoTheSettingsAsTheyAreLeft)
{
    THistoryFrame& frame = open();
    frame.SwitchHistoryLocation(frame.SpeedButtonHistoryServer);
    const struct {
        const char* name;
        QString host, port, database, user, station;
        THistoryServerSettings expected;
        QString expectedStation;
        QString shownPort;
        bool portRefused;
    } steps[] = {
        {"typed with blanks", " history.lab ", " 6543", "fruit ", " station_2", " Tester 2 ",
         Server("history.lab", 6543), "Tester 2", "6543", false},
        {"a port of text", "history.lab", "postgres", "fruit", "station_2", "Tester 2",
         Server("history.lab", 6543), "Tester 2", "6543", true},
        {"port 0", "history.lab", "0", "fruit", "station_2", "", Server("history.lab", 6543), "",
         "6543", true},
        {"port 65536", "h", "65536", "fruit", "station_2", "", Server("h", 6543), "", "6543", true},
        {"the highest port", "h", "65535", "fruit", "station_2", "", Server("h", 65535), "",
         "65535", false},
    };
    // The steps build on each other: a refused port keeps the last accepted one (6543) and puts it
    // back in the field, while the other fields are still stored. Blanks around each field are
    // trimmed, and only 1 to 65535 is accepted.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        frame.EdtHistoryHost.Text = step.host;
        frame.EdtHistoryPort.Text = step.port;
        frame.EdtHistoryDatabase.Text = step.database;
        frame.EdtHistoryUser.Text = step.user;
        frame.EdtHistoryStation.Text = step.station;
        frame.HistoryFieldExit();
        EXPECT_EQ(settings.History().Server, step.expected);
        EXPECT_EQ(settings.History().Station, step.expectedStation);
        EXPECT_EQ(frame.EdtHistoryPort.Text, step.shownPort);
        EXPECT_EQ(frame.EdtHistoryHost.Text, step.expected.Host);
        EXPECT_EQ(frame.LblHistoryConnectionResult.Caption.startsWith("The port is a whole number from 1 to 65535"),
                  step.portRefused);
    }
}

TEST_F(HistoryPageTest, AVerifiedConnectionAsksForTheCaFile)
{
    THistoryFrame& frame = open();
    frame.SwitchHistoryLocation(frame.SpeedButtonHistoryServer);
    // Index 2 is verify-full.
    frame.CbxHistoryTlsMode.ItemIndex = 2;
    frame.CbxHistoryTlsModeChange();
    EXPECT_EQ(settings.History().Server.TlsMode, THistoryTlsMode::VerifyFull);
    EXPECT_TRUE(frame.BtnSelectHistoryCaFile.Enabled);
    EXPECT_TRUE(frame.LblHistoryCaFile.Visible);
    historyPage.caFiles.answer = QStringList{QStringLiteral("/etc/ssl/lab/ca.crt")};
    frame.BtnSelectHistoryCaFileClick();
    EXPECT_EQ(settings.History().Server.CaFile, QStringLiteral("/etc/ssl/lab/ca.crt"));
    EXPECT_EQ(frame.LblHistoryCaFile.Caption, QStringLiteral("/etc/ssl/lab/ca.crt"));
    historyPage.caFiles.answer.reset(); // cancelled: nothing changes
    frame.BtnSelectHistoryCaFileClick();
    EXPECT_EQ(historyPage.caFiles.asked.at(5), QStringLiteral("/etc/ssl/lab")); // starts at the file chosen
    EXPECT_EQ(settings.History().Server.CaFile, QStringLiteral("/etc/ssl/lab/ca.crt"));
    // Going back to "disable" hides the CA file and disables its button, but the stored path
    // stays.
    frame.CbxHistoryTlsMode.ItemIndex = 0;
    frame.CbxHistoryTlsModeChange();
    EXPECT_FALSE(frame.BtnSelectHistoryCaFile.Enabled);
    EXPECT_FALSE(frame.LblHistoryCaFile.Visible);
    EXPECT_EQ(settings.History().Server.CaFile, QStringLiteral("/etc/ssl/lab/ca.crt")); // kept for later
}

TEST_F(HistoryPageTest, TestConnectionAsksForThePasswordOnlyWhenNeeded)
{
    // Probe answers are used one per check and typed answers one per prompt. PasswordNeeded leads
    // to one prompt and a second check with the typed password. A refusal asks again only when the
    // refused password was remembered from this run. A password is remembered only after the
    // server accepts it.
    const THistoryServerCheck ok{THistoryServerFault::None, QStringLiteral("Connected.")};
    const THistoryServerCheck needed{THistoryServerFault::PasswordNeeded, QStringLiteral("asks for the password")};
    const THistoryServerCheck refused{THistoryServerFault::Authentication, QStringLiteral("refused the login")};
    const THistoryServerCheck away{THistoryServerFault::Unreachable, QStringLiteral("cannot be reached")};
    const struct {
        const char* name;
        QString rememberedBefore; // a password given earlier in this run
        std::vector<THistoryServerCheck> answers;
        std::vector<std::optional<QString>> typed;
        QStringList passwordsSeen; // by the server, check by check
        int asked;                 // times the user was asked
        QString shown;
        bool ok;
        QString rememberedAfter;
    } cases[] = {
        {"from the password file", {}, {ok}, {}, {""}, 0, "Connected.", true, {}},
        {"no password anywhere: asked once, kept", {}, {needed, ok}, {"secret"}, {"", "secret"}, 1, "Connected.",
         true, "secret"},
        {"asked and cancelled", {}, {needed}, {std::nullopt}, {""}, 1, "asks for the password", false, {}},
        {"asked and wrong: forgotten", {}, {needed, refused}, {"typo"}, {"", "typo"}, 1, "refused the login", false, {}},
        {"given earlier and refused now: asked again", "old", {refused, ok}, {"new"}, {"old", "new"}, 1, "Connected.",
         true, "new"},
        {"the password file's refused: not asked", {}, {refused}, {}, {""}, 0, "refused the login", false, {}},
        {"a server away", "kept", {away}, {}, {"kept"}, 0, "cannot be reached", false, "kept"},
    };
    THistoryFrame& frame = open();
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new login for each case, so a password remembered in an earlier case cannot affect
        // this one.
        useServer(frame, QStringLiteral("station_%1").arg(++number));
        const THistoryServerSettings server = settings.History().Server;
        if (!c.rememberedBefore.isEmpty())
            RememberHistoryServerPassword(server, c.rememberedBefore);
        // The fakes are reset so that recorded passwords and prompts belong to this case alone.
        historyPage.probe = {};
        historyPage.probe.answers.assign(c.answers.begin(), c.answers.end());
        historyPage.password = {};
        historyPage.password.answers.assign(c.typed.begin(), c.typed.end());
        frame.BtnTestHistoryConnectionClick();
        EXPECT_EQ(historyPage.probe.passwords, c.passwordsSeen);
        ASSERT_EQ(historyPage.password.asked.size(), c.asked);
        if (c.asked) {
            // The prompt names the user, the host and the default port 5432.
            EXPECT_EQ(historyPage.password.asked.front(),
                      QStringLiteral("History server: Password of \"%1\" on the history server history.lab:5432 (kept "
                                     "until QLXStudio ends):").arg(server.User));
        }
        EXPECT_EQ(frame.LblHistoryConnectionResult.Caption, c.shown);
        EXPECT_EQ(frame.HistoryConnectionOk, c.ok);
        EXPECT_EQ(RememberedHistoryServerPassword(server), c.rememberedAfter);
        // Every check gets exactly the server settings saved on the page.
        for (const THistoryServerSettings& asked : historyPage.probe.asked)
            EXPECT_EQ(asked, server);
    }
}

TEST_F(HistoryPageTest, TestConnectionWithoutAHostAsksNoServer)
{
    THistoryFrame& frame = open();
    frame.SwitchHistoryLocation(frame.SpeedButtonHistoryServer);
    // Without a host no probe is made; the page asks for the host instead.
    frame.BtnTestHistoryConnectionClick();
    EXPECT_TRUE(historyPage.probe.asked.empty());
    EXPECT_EQ(frame.LblHistoryConnectionResult.Caption,
              QStringLiteral("Enter the host name or address of the history server."));
    // With the local history there is nothing to test.
    frame.SwitchHistoryLocation(frame.SpeedButtonHistoryLocal);
    frame.BtnTestHistoryConnectionClick();
    EXPECT_TRUE(historyPage.probe.asked.empty());
}

} // namespace
} // namespace qlx::studio::test
