/*
 * Tests TQLXStudioSettings on its own: its defaults derived from the known folders, reading INI
 * text into fields, writing fields back as text, and a round trip between the two. Fields mirrors
 * the eight settings with their default values. FieldsOf reads a settings object into Fields,
 * Apply writes every field of a row into one, and ExpectFields compares field by field, tagging
 * failures with the case name. Each table case deletes the file, writes its optional text, and
 * then checks a freshly constructed settings object, so no state carries over between cases.
 */
#include "studio/app/UQLXStudioSettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>

namespace qlx::studio::test {
namespace {

// Three distinct folders, so that a mix-up between them shows.
const TKnownFolders Folders{"/machine/config", "/shared/docs", "/home/lab/docs/"};
// Appending to "/home/lab/docs/", which has a trailing slash, still gives a single slash before
// Brenlow. The expected User path therefore also checks that joining does not double the
// delimiter.
const QString Shared = "/shared/docs/Brenlow/QLXStudio/";
const QString User = "/home/lab/docs/Brenlow/QLXStudio/";

// Rows name only the fields that differ from the defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

struct Fields {
    std::int32_t option = 0;
    QString dataDirectory = Shared;
    QString lastActive;
    // Unsigned 16-bit, matching how FruitsToMeasure is read: values wrap into 0 to 65535.
    std::uint16_t fruits = 5;
    bool regression = true;
    bool log = false;
    // The logging default follows the data directory, so a row that changes the data folder must
    // also give its log/ subfolder.
    QString logging = Shared + "log/";
    std::int32_t split = 0;
};

Fields FieldsOf(const TQLXStudioSettings& s)
{
    // The getters are listed in the same order as the members of Fields, because the aggregate is
    // initialised by position.
    return {s.DataDirectoryOption(), s.DataDirectory(), s.LastActiveQLXMeasurementConfigurationName(),
            s.FruitsToMeasure(), s.ShowLinearRegression(), s.LogExperiments(), s.LoggingDirectory(),
            s.SplitBatchesOption()};
}

void Apply(TQLXStudioSettings& s, const Fields& f)
{
    s.SetDataDirectoryOption(f.option);
    s.SetDataDirectory(f.dataDirectory);
    s.SetLastActiveQLXMeasurementConfigurationName(f.lastActive);
    s.SetFruitsToMeasure(f.fruits);
    s.SetShowLinearRegression(f.regression);
    s.SetLogExperiments(f.log);
    s.SetLoggingDirectory(f.logging);
    s.SetSplitBatchesOption(f.split);
}

void ExpectFields(const Fields& actual, const Fields& expected, const char* name)
{
    EXPECT_EQ(actual.option, expected.option) << name;
    EXPECT_EQ(actual.dataDirectory, expected.dataDirectory) << name;
    EXPECT_EQ(actual.lastActive, expected.lastActive) << name;
    EXPECT_EQ(actual.fruits, expected.fruits) << name;
    EXPECT_EQ(actual.regression, expected.regression) << name;
    EXPECT_EQ(actual.log, expected.log) << name;
    EXPECT_EQ(actual.logging, expected.logging) << name;
    EXPECT_EQ(actual.split, expected.split) << name;
}

class SettingsTest : public ::testing::Test {
protected:
    QString Write(const QByteArray& bytes) const
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
        return path;
    }
    QByteArray Read() const
    {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

    QTemporaryDir dir;
    QString path = dir.filePath("settings.ini");
};

TEST_F(SettingsTest, DefaultsBeforeAnyFile)
{
    const TQLXStudioSettings settings(Folders);
    ExpectFields(FieldsOf(settings), Fields{}, "defaults");
    EXPECT_EQ(settings.AppSettingsFolder(), "/machine/config/Brenlow/QLXStudio/");
    EXPECT_EQ(settings.SettingsFilename(), "/machine/config/Brenlow/QLXStudio/settings.ini");
}

struct LoadCase {
    const char* name;
    const char* ini; // nullptr: no file
    Fields expected;
};

TEST_F(SettingsTest, LoadsFieldsFromText)
{
    // The wrap cases: 70000 minus 65536 leaves 4464, and -1 becomes 65535. A value that is not a
    // number, or is empty, leaves the default. Booleans read any non-zero number as true, and
    // words as the default. Keys match without regard to case, but only in their own section.
    const LoadCase cases[] = {
        {"no file", nullptr, {}},
        {"empty file", "", {}},
        {"user documents, logging default follows",
         "[DATA]\r\nDataDirectoryOption=1\r\n",
         {.option = 1, .dataDirectory = User, .logging = User + "log/"}},
        {"custom without its key: the shared path", "[DATA]\nDataDirectoryOption=2\n", {.option = 2}},
        {"custom gets a delimiter",
         "[DATA]\nDataDirectoryOption=2\nCustomDataDirectory=/data/fruit\n",
         {.option = 2, .dataDirectory = "/data/fruit/", .logging = "/data/fruit/log/"}},
        {"custom keeps its delimiter",
         "[DATA]\nDataDirectoryOption=$2\nCustomDataDirectory=/data/fruit/\n",
         {.option = 2, .dataDirectory = "/data/fruit/", .logging = "/data/fruit/log/"}},
        {"empty custom path is no path", "[DATA]\nDataDirectoryOption=2\nCustomDataDirectory=\n", {.option = 2}},
        {"custom path ignored unless option 2",
         "[DATA]\nDataDirectoryOption=1\nCustomDataDirectory=/data/fruit\n",
         {.option = 1, .dataDirectory = User, .logging = User + "log/"}},
        {"unknown option: shared path, option kept", "[DATA]\nDataDirectoryOption=7\n", {.option = 7}},
        {"option not a number", "[DATA]\nDataDirectoryOption=user\n", {}},
        {"hexadecimal option", "[DATA]\nDataDirectoryOption=0x1\n",
         {.option = 1, .dataDirectory = User, .logging = User + "log/"}},
        {"last active name", "[DATA]\nLastActiveQLXMeasurementConfigurationName= Apples 2024 \n",
         {.lastActive = "Apples 2024"}},
        {"fruits keep their low 16 bits", "[DEVICE]\nFruitsToMeasure=70000\n", {.fruits = 4464}},
        {"fruits -1", "[DEVICE]\nFruitsToMeasure=-1\n", {.fruits = 65535}},
        {"fruits in hexadecimal", "[DEVICE]\nFruitsToMeasure=0x10\n", {.fruits = 16}},
        {"fruits empty", "[DEVICE]\nFruitsToMeasure=\n", {.fruits = 5}},
        {"fruits not a number", "[DEVICE]\nFruitsToMeasure=five\n", {.fruits = 5}},
        {"regression 7 is true, log -1 is true", "[EVALUATION]\nShowLinearRegression=7\n[SERVICE]\nLogExperiments=-1\n",
         {.regression = true, .log = true}},
        {"regression 0", "[EVALUATION]\nShowLinearRegression=0\n", {.regression = false}},
        {"booleans as words read as their defaults",
         "[EVALUATION]\nShowLinearRegression=no\n[SERVICE]\nLogExperiments=yes\n", {}},
        {"logging directory kept without delimiter", "[SERVICE]\nLoggingDirectory=/var/qlx/logs\n",
         {.logging = "/var/qlx/logs"}},
        {"split option kept beyond 2", "[SERVICE]\nSplitBatches=5\n", {.split = 5}},
        {"names without regard to case", "[data]\ndatadirectoryoption=1\n[device]\nFRUITSTOMEASURE=9\n",
         {.option = 1, .dataDirectory = User, .fruits = 9, .logging = User + "log/"}},
        {"keys in the wrong section are not seen", "[DEVICE]\nDataDirectoryOption=1\n[DATA]\nFruitsToMeasure=9\n", {}},
    };
    for (const LoadCase& c : cases) {
        QFile::remove(path);
        // A null ini means no file is written at all. The load still succeeds, and every field
        // keeps its default.
        if (c.ini)
            Write(c.ini);
        TQLXStudioSettings settings(Folders);
        settings.LoadFromFile(path);
        ExpectFields(FieldsOf(settings), c.expected, c.name);
        EXPECT_FALSE(settings.LoadFailed()) << c.name;
    }
}

struct SaveCase {
    const char* name;
    const char* before; // nullptr: no file
    Fields fields;
    const char* after;
};

TEST_F(SettingsTest, SavesFieldsAsText)
{
    // New files are written with CRLF. An existing file keeps its own comments, foreign keys and
    // sections, LF endings and the spaces around "=". A key missing from the file is added with
    // CRLF under its section. CustomDataDirectory is written only under option 2 and is dropped
    // otherwise.
    const SaveCase cases[] = {
        {"defaults into a new file", nullptr, {},
         "[DATA]\r\nDataDirectoryOption=0\r\nLastActiveQLXMeasurementConfigurationName=\r\n\r\n"
         "[DEVICE]\r\nFruitsToMeasure=5\r\n\r\n"
         "[EVALUATION]\r\nShowLinearRegression=1\r\n\r\n"
         "[SERVICE]\r\nLogExperiments=0\r\nLoggingDirectory=/shared/docs/Brenlow/QLXStudio/log/\r\nSplitBatches=0\r\n"},
        {"custom directory", nullptr,
         {.option = 2, .dataDirectory = "/data/", .lastActive = "Kiwi", .fruits = 65535, .regression = false,
          .log = true, .logging = "/data/log", .split = 2},
         "[DATA]\r\nDataDirectoryOption=2\r\nCustomDataDirectory=/data/\r\n"
         "LastActiveQLXMeasurementConfigurationName=Kiwi\r\n\r\n"
         "[DEVICE]\r\nFruitsToMeasure=65535\r\n\r\n"
         "[EVALUATION]\r\nShowLinearRegression=0\r\n\r\n"
         "[SERVICE]\r\nLogExperiments=1\r\nLoggingDirectory=/data/log\r\nSplitBatches=2\r\n"},
        {"foreign sections and comments stay, keys change in place, the custom key goes",
         "; lab PC 3\n[DATA]\nDataDirectoryOption = 2\nCustomDataDirectory=/old/\n"
         "LastActiveQLXMeasurementConfigurationName=Old\n\n[Printer]\nName=lab\n\n"
         "[DEVICE]\n; keep this\nFruitsToMeasure=12\nColour=red\n[EVALUATION]\n[SERVICE]\nLogExperiments=1\n"
         "LoggingDirectory=/logs\nSplitBatches=1\nExtra=x\n",
         {.option = 1, .dataDirectory = User, .lastActive = "New", .fruits = 3, .logging = "/logs2"},
         "; lab PC 3\n[DATA]\nDataDirectoryOption = 1\n"
         "LastActiveQLXMeasurementConfigurationName=New\n\n[Printer]\nName=lab\n\n"
         "[DEVICE]\n; keep this\nFruitsToMeasure=3\nColour=red\n[EVALUATION]\nShowLinearRegression=1\r\n[SERVICE]\n"
         "LogExperiments=0\nLoggingDirectory=/logs2\nSplitBatches=0\nExtra=x\n"},
    };
    for (const SaveCase& c : cases) {
        QFile::remove(path);
        if (c.before)
            Write(c.before);
        TQLXStudioSettings settings(Folders);
        Apply(settings, c.fields);
        // The return value is ignored; the written bytes are the only thing checked.
        settings.SaveToFile(path);
        EXPECT_EQ(Read(), QByteArray(c.after)) << c.name;
    }
}

TEST_F(SettingsTest, ASaveWithoutChangesLeavesAForeignFileByteForByte)
{
    // The file has leading bytes before the first comment, unknown sections, # and ; comments, and
    // no final line break. A save with unchanged values must reproduce all of this exactly.
    const QByteArray text("\xEF\xBB\xBF; QLXStudio settings, edited by hand\r\n[DATA]\r\nDataDirectoryOption=1\r\n"
                          "LastActiveQLXMeasurementConfigurationName=Pears\r\n[Window]\r\nLeft=10\r\n\r\n"
                          "[DEVICE]\r\nFruitsToMeasure=8\r\n[EVALUATION]\r\nShowLinearRegression=0\r\n"
                          "# old logging setup\r\n[SERVICE]\r\nLogExperiments=1\r\nLoggingDirectory=/logs\r\n"
                          "SplitBatches=2\r\n; end");
    Write(text);
    TQLXStudioSettings settings(Folders);
    settings.LoadFromFile(path);
    settings.SaveToFile(path);
    EXPECT_EQ(Read(), text);
}

TEST_F(SettingsTest, SavedFieldsLoadBackUnchanged)
{
    // Leading blanks, quotes, "=", ";", "#", non-ASCII text, a trailing blank and a negative split
    // option all have to survive a save and a load.
    const Fields fields{.option = 2, .dataDirectory = " /data with blanks/\"q\"/", .lastActive = "\"Apples\" = 1; #2",
                        .fruits = 1, .regression = false, .log = true,
                        .logging = QString::fromUtf8("/logs/\xC3\xA4pfel "), .split = -3};
    TQLXStudioSettings saved(Folders);
    Apply(saved, fields);
    saved.SaveToFile(path);
    TQLXStudioSettings loaded(Folders);
    loaded.LoadFromFile(path);
    ExpectFields(FieldsOf(loaded), fields, "round trip");
}

TEST_F(SettingsTest, OptionChoosesTheDocumentsFolder)
{
    TQLXStudioSettings settings(Folders);
    // Only option 1 picks the user folder. Options 0 and -1, and option 2 without a custom path,
    // all fall back to the shared folder.
    const std::pair<std::int32_t, QString> cases[] = {{1, User}, {0, Shared}, {2, Shared}, {-1, Shared}};
    for (const auto& [option, expected] : cases) {
        settings.SetDataDirectoryOption(option);
        EXPECT_EQ(settings.DataDirectory(), expected) << option;
    }
}

TEST_F(SettingsTest, AFolderThePlatformCannotNameLeavesTheSubpathAfterOneDelimiter)
{
    // With empty known folders, the Brenlow/QLXStudio subpath is still prefixed by exactly one
    // delimiter.
    const TQLXStudioSettings settings(TKnownFolders{});
    EXPECT_EQ(settings.DataDirectory(), "/Brenlow/QLXStudio/");
    EXPECT_EQ(settings.AppSettingsFolder(), "/Brenlow/QLXStudio/");
}

} // namespace
} // namespace qlx::studio::test
