/*
 * Checks how TQLXMeasurementConfigurations loads a directory of .config files into a collection
 * keyed by configuration name. Good files are loaded, and every failing file is gathered into a
 * single error message that the recording presenter captures. Names, Find, iteration, Count, Add,
 * Remove and ContainsKey are then probed on the result. Each test writes files into a temporary
 * directory and builds a fresh collection against a class register that holds the built-in
 * evaluations. It calls LoadFromDirectory with a path ending in '/' and compares both the loaded
 * names and the recorded messages.
 */
#include "studio/model/QLXError.h"
#include "studio/model/UClassRegister.h"
#include "studio/model/UQLXMaxForceMeasurementEvaluation.h"
#include "studio/model/UQLXMeasurementConfigurations.h"
#include "tests/support/RecordingMessagePresenter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace qlx::studio::test {
namespace {

// Builds the smallest configuration the tests expect to load: one evaluation configuration, named
// by the argument, holding a single TQLXMaxForceMeasurementEvaluation with no parameters. That
// name becomes the collection key.
QByteArray configurationXml(const QByteArray& name)
{
    return "<MeasurementConfiguration><MeasurementEvaluationConfiguration Name='" + name
        + "' Comment='' DisplacementResolution='0'><MeasurementEvaluation Type='TQLXMaxForceMeasurementEvaluation' "
          "Caption=''/></MeasurementEvaluationConfiguration></MeasurementConfiguration>";
}

class ConfigurationsTest : public ::testing::Test {
protected:
    // The built-ins must be registered before any load, or the Type attribute written by
    // configurationXml would not resolve to a class.
    ConfigurationsTest() { RegisterBuiltInEvaluations(classRegister); }

    // ASSERT_TRUE inside a void helper only returns from the helper, so a failed open is reported
    // but the calling test carries on.
    void writeFile(const QString& name, const QByteArray& bytes) const
    {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Loads get this path with its trailing slash, and expected file names are formed by appending
    // to it, e.g. directory() + "good.config".
    QString directory() const { return dir.path() + u'/'; }

    // Headline expected for the first failing file: the file name in quotes, a blank line, then
    // the reason.
    static QString failureText(const char* fileName, const QString& reason)
    {
        return QStringLiteral("Failed to read QLX measurement configuration file \"%1\"!\r\n\r\nReason: %2")
            .arg(QString::fromUtf8(fileName), reason);
    }

    QTemporaryDir dir;
    TClassRegister classRegister;
    // Records each message the loader would show, so tests can read them back through shown(),
    // count() and clear().
    qlx::test::ScopedRecordingPresenter messages;
};

TEST_F(ConfigurationsTest, LoadsGoodFilesReportsBadOnesAndGoesOn)
{
    writeFile(QStringLiteral("good.config"), configurationXml("Good"));
    // An upper-case extension is still expected to load.
    writeFile(QStringLiteral("Another.CONFIG"), configurationXml("another"));
    // Not well-formed XML; it sorts first among the failing files, so it supplies the headline.
    writeFile(QStringLiteral("broken.config"), "<MeasurementConfiguration>");
    // Well-formed, but the root is not MeasurementConfiguration.
    writeFile(QStringLiteral("foreign.config"), "<Settings/>");
    // Names a class the register does not know, which should give the detail "Class TFoo not
    // found!".
    writeFile(QStringLiteral("unknown.config"), QByteArray(configurationXml("Unknown")).replace("TQLXMaxForceMeasurementEvaluation", "TFoo"));
    // A wrong extension is skipped without a message.
    writeFile(QStringLiteral("notes.txt"), configurationXml("Text"));
    // A directory and a FIFO carry the extension but must be skipped silently. Opening a FIFO for
    // reading blocks until a writer appears, so a loader that tried to read it would hang this
    // test.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.config")));
    ASSERT_EQ(mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe.config"))).constData(), 0600), 0);

    TQLXMeasurementConfigurations configurations(classRegister);
    configurations.LoadFromDirectory(directory());

    // Names are expected in case-insensitive order, so "another" precedes "Good" even though 'G'
    // sorts before 'a' by code unit.
    EXPECT_EQ(configurations.Names(), (QStringList{QStringLiteral("another"), QStringLiteral("Good")}));
    EXPECT_EQ(configurations.Find(QStringLiteral("Good"))->Filename(), directory() + QStringLiteral("good.config"));
    EXPECT_EQ(configurations.Find(QStringLiteral("good")), nullptr) << "keys are case-sensitive";

    // The three failures collapse into one message: the first in file-name order gives the
    // headline, and the other two are only listed by name.
    const QList<qlx::UserMessage> shown = messages->shown();
    ASSERT_EQ(shown.size(), 1) << "one message for every file that failed";
    EXPECT_EQ(shown[0].text,
              failureText("broken.config",
                          QStringLiteral("Failed to load XML document from configuration file \"%1\"!")
                              .arg(directory() + QStringLiteral("broken.config")))
                  + "\r\n\r\n2 more configuration files could not be read:\r\n\"foreign.config\"\r\n\"unknown.config\"");
    EXPECT_EQ(shown[0].icon, qlx::MessageIcon::Error);
    EXPECT_EQ(shown[0].buttons, qlx::MessageButtons::OK);
    // The details carry one "name": reason line per failing file; streaming them shows the full
    // text when the check fails.
    EXPECT_TRUE(shown[0].details.contains("\"broken.config\": Failed to load XML document")) << shown[0].details.toStdString();
    EXPECT_TRUE(shown[0].details.contains("\"unknown.config\": Class TFoo not found!"));
}

// The same text for every file that does not load as XML; the details say why.
TEST_F(ConfigurationsTest, AFileThatDoesNotLoadTellsWhyInTheDetails)
{
    const QByteArray good = configurationXml("Good");
    // One configuration with 10000 evaluation elements. It is well-formed XML, so it passes the
    // XML load and is rejected later by the evaluation count check.
    QByteArray tooMany = "<MeasurementConfiguration><MeasurementEvaluationConfiguration Name='Many' Comment='' "
                         "DisplacementResolution='0'>";
    for (int i = 0; i < 10000; ++i)
        tooMany += "<MeasurementEvaluation Type='TQLXMaxForceMeasurementEvaluation' Caption=''/>";
    tooMany += "</MeasurementEvaluationConfiguration></MeasurementConfiguration>";
    // Cases: a file cut 30 bytes short, an empty file, ten binary bytes (the explicit length keeps
    // the embedded zero bytes), a 50000000-byte file above the 1024 KiB limit of 1048576 bytes,
    // and the 10000-evaluation file, which expects empty details.
    const struct {
        const char* name;
        QByteArray content;
        qint64 sparseSize; // > 0: a file of that size with nothing written
        QString reason;
        QString details;
    } cases[] = {
        {"cut short", good.left(good.size() - 30), 0, "Failed to load XML document from configuration file \"%1\"!",
         "The file is not well-formed XML: Start-end tags mismatch at byte 190 of 222."},
        {"empty", "", 0, "Failed to load XML document from configuration file \"%1\"!", "The file is empty."},
        {"binary", QByteArray("\x7f" "ELF\x02\x01\x01\0\0\0", 10), 0,
         "Failed to load XML document from configuration file \"%1\"!",
         "The file is not well-formed XML: No document element found at byte 10 of 10."},
        {"50 MB", {}, 50 * 1000 * 1000, "Failed to load XML document from configuration file \"%1\"!",
         "The file is larger than 1024 KiB (50000000 bytes)."},
        {"10000 evaluations", tooMany, 0, "The configuration holds 10000 evaluations; at most 20 are allowed!", ""},
    };
    for (const auto& c : cases) {
        QTemporaryDir caseDir;
        const QString path = caseDir.filePath(QStringLiteral("case.config"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.content);
        // resize extends the file without writing any data, so the 50 MB case must be turned away
        // by its size alone.
        if (c.sparseSize > 0) {
            ASSERT_TRUE(file.resize(c.sparseSize));
        }
        file.close();
        // The shared presenter is cleared so each case sees only its own message.
        messages->clear();
        TQLXMeasurementConfigurations configurations(classRegister);
        configurations.LoadFromDirectory(caseDir.path() + u'/');
        EXPECT_EQ(configurations.Count(), 0) << c.name;
        ASSERT_EQ(messages->count(), 1) << c.name;
        const qlx::UserMessage shown = messages->shown().front();
        // Only reasons that contain %1 get the full path filled in; the count-limit reason is
        // compared exactly as written.
        EXPECT_EQ(shown.text, failureText("case.config", c.reason.contains("%1") ? c.reason.arg(path) : c.reason))
            << c.name;
        EXPECT_EQ(shown.details.toStdString(), c.details.toStdString()) << c.name;
    }
}

TEST_F(ConfigurationsTest, ManyBrokenFilesAreOneMessageShortenedAfterTwenty)
{
    // 200 files with the wrong root element, zero-padded so that file-name order matches numeric
    // order.
    for (int i = 0; i < 200; ++i)
        writeFile(QStringLiteral("broken-%1.config").arg(i, 3, 10, QLatin1Char('0')), "<Settings/>");
    writeFile(QStringLiteral("good.config"), configurationXml("Good"));
    TQLXMeasurementConfigurations configurations(classRegister);
    configurations.LoadFromDirectory(directory());
    EXPECT_EQ(configurations.Names(), QStringList{QStringLiteral("Good")});
    ASSERT_EQ(messages->count(), 1);
    const QStringList lines = messages->shown().front().text.split(QStringLiteral("\r\n"));
    const QString reason = QStringLiteral("Node name of measurement configuration node is not MeasurementConfiguration!");
    // 25 lines in all. Headline, blank and reason make 3; a blank and the "199 more" line make 2.
    // Then come 19 names, broken-001 to broken-019, and one "and 180 more" line, since 200 minus
    // the headline minus 19 listed leaves 180.
    ASSERT_EQ(lines.size(), 3 + 2 + 19 + 1);
    EXPECT_EQ(lines[0], "Failed to read QLX measurement configuration file \"broken-000.config\"!");
    EXPECT_EQ(lines[2], "Reason: " + reason);
    EXPECT_EQ(lines[4], "199 more configuration files could not be read:");
    EXPECT_EQ(lines[5], "\"broken-001.config\"");
    EXPECT_EQ(lines[23], "\"broken-019.config\"");
    EXPECT_EQ(lines[24], "and 180 more");
    const QString details = messages->shown().front().details;
    // The details are not shortened: 200 lines joined by 199 separators, one per failing file.
    EXPECT_EQ(details.count(QStringLiteral("\r\n")), 199) << "every file in the details";
    EXPECT_TRUE(details.endsWith("\"broken-199.config\": " + reason));
}

TEST_F(ConfigurationsTest, DuplicateNameIsReportedAndTheRestStillLoads)
{
    writeFile(QStringLiteral("a.config"), configurationXml("Same"));
    writeFile(QStringLiteral("b.config"), configurationXml("Same"));
    writeFile(QStringLiteral("c.config"), configurationXml("Other"));

    TQLXMeasurementConfigurations configurations(classRegister);
    configurations.LoadFromDirectory(directory());

    EXPECT_EQ(configurations.Names(), (QStringList{QStringLiteral("Other"), QStringLiteral("Same")}));
    // Files are expected to load in name order, so a.config claims "Same" and b.config is the one
    // reported.
    EXPECT_EQ(configurations.Find(QStringLiteral("Same"))->Filename(), directory() + QStringLiteral("a.config"));
    ASSERT_EQ(messages->count(), 1);
    EXPECT_EQ(messages->shown()[0].text,
              failureText("b.config", QStringLiteral("A configuration named \"Same\" is already loaded from \"a.config\"!")));
    // The rejected duplicate stays on disk.
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("b.config")))) << "nothing is lost";
}

TEST_F(ConfigurationsTest, EnumerationIsSortedWithoutRegardToCase)
{
    const char* const names[] = {"delta", "Bravo", "alpha", "Charlie", "ALPHA", "échelle", "10", "2"};
    for (const char* name : names)
        writeFile(QString::fromUtf8(name).toUtf8().toHex() + QStringLiteral(".config"), configurationXml(name));

    TQLXMeasurementConfigurations configurations(classRegister);
    configurations.LoadFromDirectory(directory());
    // Digits compare as text, so "10" precedes "2". "ALPHA" and "alpha" are adjacent, with the
    // upper-case one expected first, and "échelle" is expected after "delta".
    const QStringList expected{"10", "2", "ALPHA", "alpha", "Bravo", "Charlie", "delta", "échelle"};
    EXPECT_EQ(configurations.Names(), expected);
    QStringList walked;
    // Iteration yields name/configuration pairs in the same order as Names, and each key must
    // equal its evaluation configuration's name.
    for (const auto& [name, configuration] : configurations) {
        EXPECT_EQ(configuration->MeasurementEvaluation().Name(), name);
        walked += name;
    }
    EXPECT_EQ(walked, expected);
    EXPECT_EQ(messages->count(), 0);
}

TEST_F(ConfigurationsTest, ReloadReplacesTheContent)
{
    writeFile(QStringLiteral("one.config"), configurationXml("One"));
    TQLXMeasurementConfigurations configurations(classRegister);
    configurations.LoadFromDirectory(directory());
    ASSERT_EQ(configurations.Count(), 1);

    // Delete is expected to remove one.config, so the reload finds only two.config and drops the
    // earlier entry.
    configurations.Find(QStringLiteral("One"))->Delete();
    writeFile(QStringLiteral("two.config"), configurationXml("Two"));
    configurations.LoadFromDirectory(directory());
    EXPECT_EQ(configurations.Names(), QStringList{QStringLiteral("Two")});

    QTemporaryDir empty;
    // An empty directory, and then one that does not exist, both leave the collection empty
    // without any message.
    configurations.LoadFromDirectory(empty.path() + u'/');
    EXPECT_EQ(configurations.Count(), 0);
    configurations.LoadFromDirectory(empty.path() + QStringLiteral("/missing/"));
    EXPECT_EQ(configurations.Count(), 0);
    EXPECT_EQ(messages->count(), 0);
}

TEST_F(ConfigurationsTest, AddRemoveAndLookup)
{
    TQLXMeasurementConfigurations configurations(classRegister);
    auto first = std::make_unique<TQLXMeasurementConfiguration>();
    first->MeasurementEvaluation().SetName(QStringLiteral("X"));
    // Add takes ownership and keys the entry by the evaluation configuration's name.
    configurations.Add(std::move(first));
    auto second = std::make_unique<TQLXMeasurementConfiguration>();
    second->MeasurementEvaluation().SetName(QStringLiteral("X"));
    // A second configuration with the same name throws EQLXError, and the first entry remains.
    EXPECT_THROW(configurations.Add(std::move(second)), EQLXError);
    EXPECT_TRUE(configurations.ContainsKey(QStringLiteral("X")));
    // Keys are case-sensitive here too.
    EXPECT_FALSE(configurations.ContainsKey(QStringLiteral("x")));
    configurations.Remove(QStringLiteral("X"));
    EXPECT_EQ(configurations.Count(), 0);
}

} // namespace
} // namespace qlx::studio::test
