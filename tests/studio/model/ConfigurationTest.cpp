/*
 * Checks how measurement configurations are written and loaded: the exact XML layout with CRLF
 * line ends, round trips of name, comment with line breaks, resolution and evaluations, file names
 * derived from the configuration name, and one fixed message for each fault of a file. The fixture
 * fills its own TClassRegister with the built-in evaluations plus TTestParameterEvaluation, and
 * LoadFromFile uses that register to turn each Type attribute into an evaluation object. Each test
 * gets its own temporary folder for the files it writes. Further tests cover Save and Delete,
 * CopyFrom and Clear, and the compact, escaped JSON form.
 */
#include "studio/model/QLXError.h"
#include "studio/model/UClassRegister.h"
#include "studio/model/UQLXMaxForceMeasurementEvaluation.h"
#include "studio/model/UQLXMeasurementConfiguration.h"
#include "studio/model/UQLXMeasurementSlopeToMaxEvaluation.h"
#include "studio/model/UQLXMeasurementTotalSlopeEvaluation.h"
#include "tests/studio/model/ModelTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace qlx::studio::test {
namespace {

class ConfigurationTest : public ::testing::Test {
protected:
    ConfigurationTest()
    {
        // The register is what lets LoadFromFile build evaluations; a type missing from it gives
        // "Class ... not found!".
        RegisterBuiltInEvaluations(classRegister);
        classRegister.RegisterClass(TTestParameterEvaluation::GetClassCaptionStatic(),
                                    TQLXMeasurementEvaluationClassRef::Of<TTestParameterEvaluation>());
    }

    // Writes the bytes as given, without checking open or write, and returns the path so that a
    // load test gets its file name back; WriteOnly truncates, so reusing a name replaces the
    // earlier file.
    QString writeFile(const QString& name, const QByteArray& bytes) const
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }

    // Returns an empty array if the file cannot be opened.
    static QByteArray readFile(const QString& path)
    {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

    // Returns the EQLXError message, or "<loaded>" so that a load expected to fail shows up as a
    // mismatching text; other exception types pass through.
    QString loadFailure(const QString& path) const
    {
        try {
            TQLXMeasurementConfiguration::LoadFromFile(path, classRegister);
        } catch (const EQLXError& error) {
            return error.Message();
        }
        return QStringLiteral("<loaded>");
    }

    // Name and comment hold quotes, angle brackets, an ampersand, tab, CRLF and a bare LF, all of
    // which must come back unchanged through XML; tests index evaluations [1] (captioned) and [3]
    // (parameterised), so the order matters.
    static TQLXMeasurementConfiguration sample()
    {
        TQLXMeasurementConfiguration configuration;
        TQLXMeasurementEvaluationConfiguration& part = configuration.MeasurementEvaluation();
        part.SetName(QStringLiteral("Apples \"Gala\" <2026>"));
        part.SetComment(QStringLiteral("first line\r\nsecond line\nthird\tcolumn & more"));
        part.SetDisplacementResolution(dr001);
        auto captioned = std::make_shared<TQLXMeasurementTotalSlopeEvaluation>();
        captioned->SetCaption(QStringLiteral("Whole curve"));
        auto parameterised = std::make_shared<TTestParameterEvaluation>();
        // The round-trip test reads this value back as GetParameters()[1], and the copy test
        // expects "2" there instead.
        parameterised->SetParameter(QStringLiteral("Width"), QStringLiteral("7.5"));
        part.Evaluations() = {std::make_shared<TQLXMaxForceMeasurementEvaluation>(), captioned,
                              std::make_shared<TQLXMeasurementSlopeToMaxEvaluation>(), parameterised};
        return configuration;
    }

    // Both members are built before the constructor body runs, so the register is filled before
    // any test uses it.
    QTemporaryDir dir;
    TClassRegister classRegister;
};

// dr01 is written as its ordinal 1; the expected layout has a bare XML declaration, CRLF after
// every line, two-space indents, an empty Caption attribute and " />" on leaf elements.
TEST_F(ConfigurationTest, WrittenFileHasTheDocumentedLayout)
{
    TQLXMeasurementConfiguration configuration;
    configuration.MeasurementEvaluation().SetName(QStringLiteral("Plain"));
    configuration.MeasurementEvaluation().SetDisplacementResolution(dr01);
    configuration.MeasurementEvaluation().Evaluations() = {std::make_shared<TQLXMaxForceMeasurementEvaluation>()};
    const QString path = dir.filePath(QStringLiteral("plain.config"));
    configuration.WriteToFile(path);
    EXPECT_EQ(configuration.Filename(), path);
    EXPECT_EQ(readFile(path),
              QByteArray("<?xml version=\"1.0\"?>\r\n"
                         "<MeasurementConfiguration>\r\n"
                         "  <MeasurementEvaluationConfiguration Name=\"Plain\" Comment=\"\" DisplacementResolution=\"1\">\r\n"
                         "    <MeasurementEvaluation Type=\"TQLXMaxForceMeasurementEvaluation\" Caption=\"\" />\r\n"
                         "  </MeasurementEvaluationConfiguration>\r\n"
                         "</MeasurementConfiguration>\r\n"));
}

TEST_F(ConfigurationTest, WriteThenLoadKeepsEverythingIncludingLineBreaks)
{
    TQLXMeasurementConfiguration written = sample();
    const QString path = dir.filePath(QStringLiteral("sample.config"));
    written.WriteToFile(path);

    // Evaluations come back in file order, and the loaded configuration remembers the path it was
    // read from.
    const auto loaded = TQLXMeasurementConfiguration::LoadFromFile(path, classRegister);
    EXPECT_EQ(loaded->Filename(), path);
    const TQLXMeasurementEvaluationConfiguration& part = loaded->MeasurementEvaluation();
    EXPECT_EQ(part.Name(), written.MeasurementEvaluation().Name());
    EXPECT_EQ(part.Comment(), written.MeasurementEvaluation().Comment());
    EXPECT_EQ(part.DisplacementResolution(), dr001);
    ASSERT_EQ(part.Evaluations().size(), 4u);
    const QStringList classCaptions{part.Evaluations()[0]->GetClassCaption(), part.Evaluations()[1]->GetClassCaption(),
                                    part.Evaluations()[2]->GetClassCaption(), part.Evaluations()[3]->GetClassCaption()};
    EXPECT_EQ(classCaptions, (QStringList{"Max. force & deflection to max.", "Total slope", "Slope to max.",
                                          "Test evaluation"}));
    EXPECT_EQ(part.Evaluations()[1]->GetCaption(), QStringLiteral("Whole curve"));
    EXPECT_EQ(part.Evaluations()[3]->GetParameters()[1].ParamValue, QStringLiteral("7.5"));
}

// Writing into a folder that does not exist must throw with the target path in the message and
// leave Filename pointing at the first file.
TEST_F(ConfigurationTest, FailedWriteKeepsTheFileAndTheFilename)
{
    TQLXMeasurementConfiguration configuration = sample();
    const QString path = dir.filePath(QStringLiteral("first.config"));
    configuration.WriteToFile(path);
    try {
        configuration.WriteToFile(dir.filePath(QStringLiteral("missing/second.config")));
        ADD_FAILURE() << "the write into a missing folder succeeded";
    } catch (const EQLXError& error) {
        EXPECT_TRUE(error.Message().contains(QStringLiteral("missing/second.config"))) << error.what();
    }
    EXPECT_EQ(configuration.Filename(), path);
}

// Save rewrites the file Filename names; a second Delete of a file already gone throws nothing,
// while Save on a configuration never written throws.
TEST_F(ConfigurationTest, SaveRewritesTheOwnFileAndDeleteRemovesIt)
{
    TQLXMeasurementConfiguration configuration = sample();
    const QString path = dir.filePath(QStringLiteral("own.config"));
    configuration.WriteToFile(path);
    configuration.MeasurementEvaluation().SetName(QStringLiteral("Renamed"));
    configuration.Save();
    EXPECT_EQ(TQLXMeasurementConfiguration::LoadFromFile(path, classRegister)->MeasurementEvaluation().Name(),
              QStringLiteral("Renamed"));
    configuration.Delete();
    EXPECT_FALSE(QFile::exists(path));
    configuration.Delete(); // a failed deletion is silent
    EXPECT_THROW(TQLXMeasurementConfiguration().Save(), EQLXError) << "never written: no file to save to";
}

// Nine printable characters plus the 32 control codes 0..31 make 41, each of which must become
// '_'.
TEST_F(ConfigurationTest, ReplaceInvalidFileNameCharsReplacesExactlyTheForbiddenCharacters)
{
    QString forbidden = QStringLiteral("\"*/:<>?\\|");
    for (char16_t c = 0; c < 32; ++c)
        forbidden += QChar(c);
    EXPECT_EQ(forbidden.size(), 41);
    EXPECT_EQ(ReplaceInvalidFileNameChars(forbidden), QString(41, u'_'));

    const struct {
        const char* name;
        const char* fileName;
    } cases[] = {{"a/b:c", "a_b_c"}, {"a_b", "a_b"}, {" dots. and blanks ", " dots. and blanks "}, {"", ""},
                 {"Äpfel (2026) #1 {x}", "Äpfel (2026) #1 {x}"}};
    // Everything else, including dots, blanks, brackets and non-ASCII letters, is kept, and an
    // empty name stays empty.
    for (const auto& c : cases)
        EXPECT_EQ(ReplaceInvalidFileNameChars(QString::fromUtf8(c.name)), QString::fromUtf8(c.fileName)) << c.name;
}

// "a/b" maps to a_b.config while the configuration keeps its own name; a folder given with a
// trailing '/' must not double the slash.
TEST_F(ConfigurationTest, WriteToFolderNamesTheFileAfterTheConfiguration)
{
    TQLXMeasurementConfiguration first = sample();
    first.MeasurementEvaluation().SetName(QStringLiteral("a/b"));
    first.WriteToFolder(dir.path());
    const QString expected = dir.path() + QStringLiteral("/a_b.config");
    EXPECT_EQ(first.Filename(), expected);
    EXPECT_EQ(first.MeasurementEvaluation().Name(), QStringLiteral("a/b"));

    // "a_b" maps to the same file, so this write must replace the first one.
    TQLXMeasurementConfiguration second = sample();
    second.MeasurementEvaluation().SetName(QStringLiteral("a_b"));
    second.WriteToFolder(dir.path() + u'/');
    EXPECT_EQ(second.Filename(), expected);
    EXPECT_EQ(TQLXMeasurementConfiguration::LoadFromFile(expected, classRegister)->MeasurementEvaluation().Name(),
              QStringLiteral("a_b"))
        << "the second write replaces the first file";
}

// 250 'c' and 250 'ä' (500 UTF-8 bytes) are too long; 241 'f' plus ".config" is 248 bytes, and
// adding 7 for a temporary name reaches exactly 255, so it is kept.
TEST_F(ConfigurationTest, ANameTooLongForAFileNameIsShortenedAndLoadsWhole)
{
    const struct {
        const char* name;
        QString configuration;
    } cases[] = {
        {"250 letters", QString(250, u'c')},
        {"250 umlauts", QString(250, QChar(0xE4))},
        {"a name that just fits", QString(241, u'f')},
    };
    for (const auto& c : cases) {
        TQLXMeasurementConfiguration configuration = sample();
        configuration.MeasurementEvaluation().SetName(c.configuration);
        configuration.WriteToFolder(dir.path());
        const QString fileName = QFileInfo(configuration.Filename()).fileName();
        // The limit is checked in UTF-8 bytes, not characters, with 7 bytes left for a temporary
        // file beside the target.
        EXPECT_LE(fileName.toUtf8().size() + 7, 255) << c.name << ": room for the temporary name";
        EXPECT_EQ(fileName, ConfigurationFileName(c.configuration)) << c.name;
        // FileNameIn with a trailing '/' must give the same path WriteToFolder used.
        EXPECT_EQ(configuration.Filename(), configuration.FileNameIn(dir.path() + u'/'))
            << c.name << ": the file the form checks is the file written, with one \"/\"";
        // Only the file name is shortened; the name stored inside the file is whole.
        EXPECT_EQ(TQLXMeasurementConfiguration::LoadFromFile(configuration.Filename(), classRegister)
                      ->MeasurementEvaluation()
                      .Name(),
                  c.configuration)
            << c.name << ": the name itself is whole";
    }
    EXPECT_EQ(ConfigurationFileName(QString(241, u'f')), QString(241, u'f') + ".config") << "unchanged when it fits";
}

struct LoadErrorCase {
    const char* name;
    const char* xml;
    const char* message;
};

TEST_F(ConfigurationTest, EveryFaultOfAFileHasItsMessage)
{
    // Each file lacks exactly one required item; "part too deep" shows the part is looked for only
    // among the root's direct children, and the unknown-type message carries the type name.
    const LoadErrorCase cases[] = {
        {"wrong root", "<Configuration/>", "Node name of measurement configuration node is not MeasurementConfiguration!"},
        {"no part", "<MeasurementConfiguration><Other/></MeasurementConfiguration>",
         "MeasurementEvaluationConfiguration node not found!"},
        {"part too deep",
         "<MeasurementConfiguration><X><MeasurementEvaluationConfiguration Name='n' Comment='' "
         "DisplacementResolution='0'/></X></MeasurementConfiguration>",
         "MeasurementEvaluationConfiguration node not found!"},
        {"no name", "<MeasurementConfiguration><MeasurementEvaluationConfiguration Comment='' DisplacementResolution='0'/>"
                    "</MeasurementConfiguration>",
         "Name attribute of MeasurementEvaluationConfiguration node missing!"},
        {"no comment", "<MeasurementConfiguration><MeasurementEvaluationConfiguration Name='n' DisplacementResolution='0'/>"
                       "</MeasurementConfiguration>",
         "Comment attribute of MeasurementEvaluationConfiguration node missing!"},
        {"no resolution", "<MeasurementConfiguration><MeasurementEvaluationConfiguration Name='n' Comment=''/>"
                          "</MeasurementConfiguration>",
         "DisplacementResolution attribute of MeasurementEvaluationConfiguration node missing!"},
        {"no evaluation", "<MeasurementConfiguration><MeasurementEvaluationConfiguration Name='n' Comment='' "
                          "DisplacementResolution='0'><Other/></MeasurementEvaluationConfiguration></MeasurementConfiguration>",
         "No MeasurementEvaluation nodes found!"},
        {"no type", "<MeasurementConfiguration><MeasurementEvaluationConfiguration Name='n' Comment='' "
                    "DisplacementResolution='0'><MeasurementEvaluation Caption=''/></MeasurementEvaluationConfiguration>"
                    "</MeasurementConfiguration>",
         "Type attribute of MeasurementEvaluation node missing!"},
        {"unknown type", "<MeasurementConfiguration><MeasurementEvaluationConfiguration Name='n' Comment='' "
                         "DisplacementResolution='0'><MeasurementEvaluation Type='TFoo' Caption=''/>"
                         "</MeasurementEvaluationConfiguration></MeasurementConfiguration>",
         "Class TFoo not found!"},
        {"no caption", "<MeasurementConfiguration><MeasurementEvaluationConfiguration Name='n' Comment='' "
                       "DisplacementResolution='0'><MeasurementEvaluation Type='TQLXMaxForceMeasurementEvaluation'/>"
                       "</MeasurementEvaluationConfiguration></MeasurementConfiguration>",
         "Caption attribute of MeasurementEvaluation node missing!"},
    };
    for (const LoadErrorCase& c : cases) {
        // Each case writes to its own file named after the case.
        const QString path = writeFile(QString::fromLatin1(c.name) + QStringLiteral(".config"), c.xml);
        EXPECT_EQ(loadFailure(path), QString::fromLatin1(c.message)) << c.name;
    }
}

TEST_F(ConfigurationTest, DisplacementResolutionMustBeAKnownOrdinal)
{
    const struct {
        const char* text;
        bool accepted;
        TDisplacementResolution resolution;
    } cases[] = {{"0", true, dr05},   {"1", true, dr01},   {"2", true, dr001}, {"+2", true, dr001},
                 {"abc", false, dr05}, {"", false, dr05},  {"3", false, dr05}, {"-1", false, dr05},
                 {"1.0", false, dr05}, {"4294967297", false, dr05}, {"0x1", false, dr05}};
    for (const auto& c : cases) {
        const QByteArray xml = QByteArray("<MeasurementConfiguration><MeasurementEvaluationConfiguration Name='n' "
                                          "Comment='' DisplacementResolution='")
            + c.text + "'><MeasurementEvaluation Type='TQLXMaxForceMeasurementEvaluation' Caption=''/>"
                       "</MeasurementEvaluationConfiguration></MeasurementConfiguration>";
        // Every case reuses one file name, each write replacing the last.
        const QString path = writeFile(QStringLiteral("resolution.config"), xml);
        if (c.accepted) {
            EXPECT_EQ(TQLXMeasurementConfiguration::LoadFromFile(path, classRegister)
                          ->MeasurementEvaluation()
                          .DisplacementResolution(),
                      c.resolution)
                << c.text;
        } else {
            EXPECT_EQ(loadFailure(path),
                      QStringLiteral("Failed to convert value of DisplacementResolution attribute in corresponding "
                                     "data type!"))
                << c.text;
        }
    }
}

TEST_F(ConfigurationTest, UnreadableFilesNameTheirPath)
{
    // A missing file, an unclosed element, an empty file and a folder all give the same message
    // naming the path.
    const QString cases[] = {dir.filePath(QStringLiteral("missing.config")),
                             writeFile(QStringLiteral("broken.config"), "<MeasurementConfiguration>"),
                             writeFile(QStringLiteral("empty.config"), ""), dir.path()};
    for (const QString& path : cases) {
        EXPECT_EQ(loadFailure(path),
                  QStringLiteral("Failed to load XML document from configuration file \"%1\"!").arg(path));
    }
}

TEST_F(ConfigurationTest, ReaderIgnoresUnknownElementsAndAttributesAndAcceptsEmptyComment)
{
    // The ISO-8859-1 declaration makes byte 0xC4 read as 'Ä'; unknown elements and attributes are
    // skipped, the resolution ' 1 ' with blanks is accepted, and the second part with a bad
    // resolution is never read.
    const QString path = writeFile(
        QStringLiteral("extra.config"),
        "<?xml version='1.0' encoding='ISO-8859-1'?>\n<!-- hand made -->\n<MeasurementConfiguration Version='2'>"
        "<Note/><MeasurementEvaluationConfiguration Name='\xc4pfel' Comment='' DisplacementResolution=' 1 ' Extra='x'>"
        "<Other/><MeasurementEvaluation Type='TQLXMeasurementTotalSlopeEvaluation' Caption='t' Colour='red'/>"
        "</MeasurementEvaluationConfiguration><MeasurementEvaluationConfiguration Name='second' Comment='' "
        "DisplacementResolution='x'/></MeasurementConfiguration>");
    const auto loaded = TQLXMeasurementConfiguration::LoadFromFile(path, classRegister);
    EXPECT_EQ(loaded->MeasurementEvaluation().Name(), QStringLiteral("Äpfel"));
    EXPECT_EQ(loaded->MeasurementEvaluation().Comment(), QString());
    EXPECT_EQ(loaded->MeasurementEvaluation().DisplacementResolution(), dr01);
    ASSERT_EQ(loaded->MeasurementEvaluation().Evaluations().size(), 1u);
}

// CopyFrom replaces the existing evaluation with fresh instances of the source's classes; captions
// come out empty and the parameter as "2", not "7.5".
TEST_F(ConfigurationTest, CopyFromClonesTheEvaluations)
{
    const TQLXMeasurementConfiguration source = sample();
    TQLXMeasurementEvaluationConfiguration copy;
    copy.SetName(QStringLiteral("old"));
    copy.Evaluations() = {std::make_shared<TQLXMaxForceMeasurementEvaluation>()};
    copy.CopyFrom(source.MeasurementEvaluation());
    EXPECT_EQ(copy.Name(), source.MeasurementEvaluation().Name());
    EXPECT_EQ(copy.Comment(), source.MeasurementEvaluation().Comment());
    EXPECT_EQ(copy.DisplacementResolution(), dr001);
    ASSERT_EQ(copy.Evaluations().size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NE(copy.Evaluations()[i], source.MeasurementEvaluation().Evaluations()[i]);
        EXPECT_EQ(copy.Evaluations()[i]->GetClassCaption(),
                  source.MeasurementEvaluation().Evaluations()[i]->GetClassCaption());
        EXPECT_TRUE(copy.Evaluations()[i]->GetCaption().isEmpty());
    }
    EXPECT_EQ(copy.Evaluations()[3]->GetParameters()[1].ParamValue, QStringLiteral("2"));

    // Clear resets to empty texts, dr05 and no evaluations.
    copy.Clear();
    EXPECT_TRUE(copy.Name().isEmpty());
    EXPECT_TRUE(copy.Comment().isEmpty());
    EXPECT_EQ(copy.DisplacementResolution(), dr05);
    EXPECT_TRUE(copy.Evaluations().empty());
}

TEST_F(ConfigurationTest, ToJSONIsCompactAndEscaped)
{
    const struct {
        const char* filename;
        const char* name;
        const char* comment;
        TDisplacementResolution resolution;
        const char* json;
    } cases[] = {
        {"", "", "", dr05,
         R"({"filename":"","measurementEvaluation":{"name":"","comment":"","displacementResolution":"dr05"},"device":{}})"},
        {"/data/a b.config", "Gala \"A\"", "l1\r\nl2\tx\\y\x01\b\f", dr001,
         R"({"filename":"\/data\/a b.config","measurementEvaluation":{"name":"Gala \"A\"",)"
         R"("comment":"l1\r\nl2\tx\\y\u0001\b\f","displacementResolution":"dr001"},"device":{}})"},
        {"", "Äpfel %1", "", dr01,
         R"({"filename":"","measurementEvaluation":{"name":"Äpfel %1","comment":"","displacementResolution":"dr01"},"device":{}})"},
    };
    for (const auto& c : cases) {
        TQLXMeasurementConfiguration configuration;
        // Filename is set only by a write, so this case first writes into a data subfolder; name
        // and comment are set afterwards, so the JSON reflects the values in memory, not those in
        // the file.
        if (*c.filename) {
            configuration.MeasurementEvaluation().Evaluations() = {std::make_shared<TQLXMaxForceMeasurementEvaluation>()};
            QDir().mkpath(dir.filePath(QStringLiteral("data")));
            configuration.WriteToFile(dir.filePath(QStringLiteral("data/a b.config")));
        }
        configuration.MeasurementEvaluation().SetName(QString::fromUtf8(c.name));
        configuration.MeasurementEvaluation().SetComment(QString::fromUtf8(c.comment));
        configuration.MeasurementEvaluation().SetDisplacementResolution(c.resolution);
        QString expected = QString::fromUtf8(c.json);
        // The expected path is swapped for the real temporary path with each '/' escaped as "\/".
        if (*c.filename)
            expected.replace(QStringLiteral("\\/data\\/a b.config"),
                             QString(dir.filePath(QStringLiteral("data/a b.config"))).replace(u'/', QStringLiteral("\\/")));
        EXPECT_EQ(configuration.ToJSON(), expected) << c.json;
    }
}

} // namespace
} // namespace qlx::studio::test
