// Where the history is kept, in its own section "HISTORY" of the settings
// file: read with defaults for what is missing or not understood, written
// only once it differs from the defaults, every other line kept as it was,
// and never a password.
#include "studio/app/UQLXStudioSettings.h"
#include "tests/support/QStringPrinter.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qlx::studio::test {
namespace {

// The same known folders go to each TQLXStudioSettings built below, so the cases differ only in
// the text of the settings file.
const TKnownFolders Folders{"/machine/config", "/shared/docs", "/home/lab/docs/"};

// Each test gets its own temporary directory, so the settings file is absent until a test writes
// it.
class HistorySettingsTest : public ::testing::Test {
protected:
    // Replaces the whole file with the given bytes; Truncate matters because a shorter text
    // written over a longer one would otherwise leave the old tail behind. A failed open records a
    // fatal failure and returns from this helper.
    void Write(const QByteArray& AText)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(AText);
    }
    // Returns the raw bytes, CR LF pairs included, so the tests can compare the written file byte
    // for byte.
    QByteArray Read() const
    {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

    // path is initialised after dir because members are initialised in declaration order; swapping
    // the two would call filePath on a directory not yet created.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("settings.ini"));
};

// A history on a server with every server field set, and none of them a password; it is also the
// expected result of reading the "every key" text, so its values must match that text letter for
// letter.
THistorySettings LabServer()
{
    THistorySettings history;
    history.Location = THistoryLocation::Server;
    history.Server.Host = QStringLiteral("history.lab");
    history.Server.Port = 6543;
    history.Server.Database = QStringLiteral("fruit");
    history.Server.User = QStringLiteral("station_2");
    history.Server.TlsMode = THistoryTlsMode::VerifyFull;
    history.Server.CaFile = QStringLiteral("/etc/ssl/lab ca.crt");
    history.Station = QStringLiteral("Tester 2");
    return history;
}

TEST_F(HistorySettingsTest, ReadsTheSectionWithDefaultsForWhatIsMissingOrNotUnderstood)
{
    // Builds a case's expected value as LabServer with only the named fields changed, so a case
    // states just what reading replaced by a default.
    const auto server = [](auto AChange) {
        THistorySettings history = LabServer();
        AChange(history);
        return history;
    };
    const struct {
        const char* name;
        QByteArray section;
        THistorySettings expected;
    } cases[] = {
        {"no section", "", THistorySettings()},
        {"every key",
         "[HISTORY]\r\nLocation=Server\r\nHost=history.lab\r\nPort=6543\r\nDatabase=fruit\r\nUser=station_2\r\n"
         "TlsMode=verify-full\r\nCaFile=/etc/ssl/lab ca.crt\r\nStation=Tester 2\r\n",
         LabServer()},
        {"names in other case, blanks around them",
         "[history]\nlocation= server \nHOST=history.lab\nport=6543\ndatabase=fruit\nuser=station_2\n"
         "tlsmode=Verify-Full\ncafile=/etc/ssl/lab ca.crt\nstation=  Tester 2\n",
         LabServer()},
        {"a port that is no port, an unknown TLS mode, an unknown location",
         "[HISTORY]\nLocation=Cloud\nHost=history.lab\nPort=70000\nDatabase=fruit\nUser=station_2\nTlsMode=maybe\n"
         "CaFile=/etc/ssl/lab ca.crt\nStation=Tester 2\n",
         server([](THistorySettings& h) {
             // Unknown values fall back one field at a time. Cloud gives Local, 70000 lies beyond
             // the port range and gives 5432, and maybe gives Require, while the other keys in the
             // same section still load.
             h.Location = THistoryLocation::Local;
             h.Server.Port = 5432;
             h.Server.TlsMode = THistoryTlsMode::Require;
         })},
        {"a port of text", "[HISTORY]\nPort=postgres\n", THistorySettings()},
    };
    // All cases reuse one file: Write truncates it, and a fresh settings object per case carries
    // no values over from the case before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A DATA section leads each text, so the history section is read from a file that also
        // holds other sections; in "no section" the file holds only that one.
        Write("[DATA]\r\nDataDirectoryOption=0\r\n" + c.section);
        TQLXStudioSettings settings(Folders);
        settings.LoadFromFile(path);
        EXPECT_EQ(settings.History(), c.expected);
    }
}

TEST_F(HistorySettingsTest, WritesItsSectionOnlyOnceItDiffersAndKeepsEveryOtherLine)
{
    const QByteArray foreign("; lab PC\r\n[DATA]\r\nDataDirectoryOption=0\r\nLastActiveQLXMeasurementConfigurationName=\r\n"
                             "[Window]\r\nLeft=10\r\n\r\n[DEVICE]\r\nFruitsToMeasure=5\r\n[EVALUATION]\r\n"
                             "ShowLinearRegression=1\r\n[SERVICE]\r\nLogExperiments=0\r\n"
                             "LoggingDirectory=/shared/docs/Brenlow/QLXStudio/log/\r\nSplitBatches=0\r\n");
    // Loading and saving an untouched file must give back the same bytes: the comment, the blank
    // line and the empty value survive, and no HISTORY section is added while the history equals
    // its default.
    Write(foreign);
    TQLXStudioSettings settings(Folders);
    settings.LoadFromFile(path);
    settings.SaveToFile(path);
    EXPECT_EQ(Read(), foreign) << "the defaults add nothing";

    // Once the history differs from the default, the section is appended after a blank line, with
    // CR LF ends and its keys in a fixed order starting with Location.
    settings.SetHistory(LabServer());
    settings.SaveToFile(path);
    const QByteArray withServer = foreign
                                  + "\r\n[HISTORY]\r\nLocation=Server\r\nHost=history.lab\r\nPort=6543\r\n"
                                    "Database=fruit\r\nUser=station_2\r\nTlsMode=verify-full\r\n"
                                    "CaFile=/etc/ssl/lab ca.crt\r\nStation=Tester 2\r\n";
    EXPECT_EQ(Read(), withServer);
    // The text is lowered before the search, so Password or PASSWORD as a key name would also fail
    // the test.
    EXPECT_FALSE(Read().toLower().contains("password"));

    // Back to the local file: the section stays and says so.
    settings.SetHistory({});
    settings.SaveToFile(path);
    TQLXStudioSettings loaded(Folders);
    loaded.LoadFromFile(path);
    EXPECT_EQ(loaded.History(), THistorySettings());
    // startsWith shows the other sections are untouched, and the next check shows the defaults are
    // written out explicitly: an empty Host and port 5432.
    EXPECT_TRUE(Read().startsWith(foreign));
    EXPECT_TRUE(Read().contains("Location=Local\r\nHost=\r\nPort=5432\r\n"));
}

TEST_F(HistorySettingsTest, AForeignKeyInTheSectionStays)
{
    // Comment is not a key the history knows. After Host changes, Comment keeps its place after
    // Host instead of being dropped, and Host is updated in place rather than appended.
    Write("[HISTORY]\nLocation=Server\nHost=a\nComment=set up by IT\n");
    TQLXStudioSettings settings(Folders);
    settings.LoadFromFile(path);
    THistorySettings history = settings.History();
    history.Server.Host = QStringLiteral("b");
    settings.SetHistory(history);
    settings.SaveToFile(path);
    // The file used LF line ends, and the rewritten lines keep them; startsWith leaves room for
    // further keys after Comment.
    EXPECT_TRUE(Read().startsWith("[HISTORY]\nLocation=Server\nHost=b\nComment=set up by IT\n")) << Read().toStdString();
}

} // namespace
} // namespace qlx::studio::test
