/*
 * Tests how a result becomes transfer content and how Lumora's parameter answer is read.
 * TTransferEntries keeps keyed lines, and TDataTransferLumora formats values and builds the
 * entries for a measurement and configuration. SplitParameterLines, LumoraParameterValue and
 * ParseLumoraParameters take the answer text apart. Each test uses a case table, and
 * locale-sensitive cases run under ScopedLocale.
 */
#include "studio/exchange/LumoraParameters.h"
#include "studio/exchange/TransferEntries.h"
#include "studio/exchange/UDataTransferLumora.h"

#include "tests/studio/exchange/ExchangeTestSupport.h"

#include <gtest/gtest.h>
#include <limits>

namespace qlx::studio::test {
namespace {

// Keys compare without regard to case. "max-force" replaces "MAX-FORCE" in its place and keeps the
// first spelling, and "a" with an empty value removes "A".
TEST(TransferEntries, RepeatedKeyReplacesInPlaceAndEmptyValueRemoves)
{
    const struct {
        const char* name;
        std::vector<std::pair<const char*, const char*>> sets;
        QStringList lines;
    } cases[] = {
        {"in order of first setting", {{"A", "1"}, {"B", "2"}}, {"A=1", "B=2"}},
        {"a repeated key keeps its place and its first spelling",
         {{"MAX-FORCE", "1"}, {"B", "2"}, {"max-force", "3"}},
         {"MAX-FORCE=3", "B=2"}},
        {"an empty value removes", {{"A", "1"}, {"B", "2"}, {"a", ""}}, {"B=2"}},
        {"a removed key comes back at the end", {{"A", "1"}, {"B", "2"}, {"A", ""}, {"A", "4"}}, {"B=2", "A=4"}},
        {"an empty value for a new key adds nothing", {{"A", ""}}, {}},
        {"values keep their own equals signs", {{"A", "x=y"}}, {"A=x=y"}},
    };
    for (const auto& c : cases) {
        TTransferEntries entries;
        for (const auto& [key, value] : c.sets)
            entries.SetValue(QString::fromLatin1(key), QString::fromLatin1(value));
        EXPECT_EQ(entries.Lines(), c.lines) << c.name;
    }
    TTransferEntries entries;
    entries.SetValue(QStringLiteral("K"), QStringLiteral("\u00e4"));
    entries.SetValue(QStringLiteral("L"), QStringLiteral("2"));
    // FileContent is UTF-8 with CRLF after every line, so ä becomes the two bytes C3 A4.
    EXPECT_EQ(entries.FileContent(), QByteArray("K=\xc3\xa4\r\nL=2\r\n"));
}

// The value is first rounded to its own shown decimals, then written with three. For example,
// 2.468 shown with 2 decimals becomes 2.47 and then "2.470". Empty, not computable, infinite and
// NaN values all become "-".
TEST(FormatTransferValue, TheNumberAsShownWithThreeDecimalsAndAPoint)
{
    const struct {
        TResultNumber value;
        const char* sent;
    } cases[] = {
        {TResultNumber::Of(12.5, 1), "12.500"},
        {TResultNumber::Of(-0.0625, 4), "-0.063"},
        // what the screen shows is sent: 2.47, not 2.468
        {TResultNumber::Of(2.468, 2), "2.470"},
        {TResultNumber::Of(1e3, 0), "1000.000"},
        {TResultNumber::NotComputable(), "-"},
        {TResultNumber(), "-"},
        {TResultNumber::Of(std::numeric_limits<double>::infinity(), 2), "-"},
        {TResultNumber::Of(std::numeric_limits<double>::quiet_NaN(), 2), "-"},
    };
    // The sent text must be identical under English and German, always with a decimal point.
    for (QLocale::Language language : {QLocale::English, QLocale::German}) {
        ScopedLocale locale(language);
        for (const auto& c : cases)
            EXPECT_EQ(TDataTransferLumora::FormatTransferValue(c.value), QString::fromLatin1(c.sent))
                << c.sent << " under " << QLocale::languageToString(language).toStdString();
    }
}

TEST(TransferEntries, ResultFileHoldsValuesRawDataAndConfigurationInOrder)
{
    ScopedLocale german(QLocale::German);
    // The fixed "max-force" of 3.25 replaces the evaluated maximum in the MAX-FORCE line and keeps
    // its first place and spelling.
    const auto measurement = MeasurementWith(Curve({{0.5f, 1.234f}, {1.0f, 2.5f}}),
                                             {Value("SLOPE", TResultNumber::Of(12.5, 1)), Value("BROKEN", TResultNumber::NotComputable()),
                                              Value("max-force", TResultNumber::Of(3.25, 2))});
    const auto configuration = ConfigurationNamed(QStringLiteral("Apple/Pear"));
    // The slash in the configuration name stays plain in CONFIGURATION-NAME but is written as \/
    // inside the CONFIGURATION JSON.
    const QByteArray expected = "MAX-FORCE=3.250\r\n"
                                "DEFLECTION-TO-MAX=1.000\r\n"
                                "SLOPE=12.500\r\n"
                                "BROKEN=-\r\n"
                                "RAW-DATA=\"0,50\t1,234\";\"1,00\t2,500\"\r\n"
                                "CONFIGURATION-NAME=Apple/Pear\r\n"
                                "CONFIGURATION={\"filename\":\"\",\"measurementEvaluation\":{\"name\":\"Apple\\/Pear\","
                                "\"comment\":\"\",\"displacementResolution\":\"dr05\"},\"device\":{}}\r\n";
    EXPECT_EQ(TDataTransferLumora::TransferEntries(*measurement, *configuration).FileContent(), expected);

    // An empty configuration name is an empty value, which adds no CONFIGURATION-NAME line.
    const auto unnamed = ConfigurationNamed(QString());
    const QStringList lines = TDataTransferLumora::TransferEntries(*measurement, *unnamed).Lines();
    EXPECT_EQ(lines.filter(QStringLiteral("CONFIGURATION-NAME")), QStringList()) << "an empty value is no entry";
}

TEST(LumoraParameters, LinesSplitAtEveryKindOfLineBreak)
{
    // CRLF counts as one break, but LF followed by CR counts as two and leaves an empty line. A
    // trailing break adds no line. A lone "\r" gives one empty line, and empty text gives none.
    const struct {
        const char* text;
        QStringList lines;
    } cases[] = {
        {"A=1\r\nB=2", {"A=1", "B=2"}},
        {"A=1\nB=2\n", {"A=1", "B=2"}},
        {"A=1\rB=2\r", {"A=1", "B=2"}},
        {"A=1\r\n\r\nB=2", {"A=1", "", "B=2"}},
        {"A=1\n\rB=2", {"A=1", "", "B=2"}},
        {"\r", {""}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitParameterLines(QString::fromLatin1(c.text)), c.lines) << c.text;
}

TEST(LumoraParameters, ValueOfTheFirstLineWithTheKeyWithoutRegardToCase)
{
    // The value is everything after the first '=' of the first matching line. A line without '='
    // never matches, the empty key matches "=orphan", and a missing key yields "".
    const QStringList parameters{"noequals", "OBJDET_O_CODE=D17", "objdet_o_code=D18", "OBJTIMDET_T_CODE=",
                                 "X=a=b", "=orphan"};
    const struct {
        const char* key;
        const char* value;
    } cases[] = {
        {"OBJDET_O_CODE", "D17"}, {"ObjDet_O_Code", "D17"}, {"OBJTIMDET_T_CODE", ""}, {"X", "a=b"},
        {"", "orphan"},           {"MISSING", ""},          {"noequals", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LumoraParameterValue(parameters, QString::fromLatin1(c.key)), QString::fromLatin1(c.value)) << c.key;
}

TEST(LumoraParameters, TheValuesTheWorkbenchUsesAreReadFromTheAnswer)
{
    // The first value wins, so a repeated OBJDET_O_CODE keeps D17. Keys match without regard to
    // case, unknown lines are ignored, and an empty answer gives default parameters.
    const struct {
        QStringList answer;
        TLumoraParameters parameters;
    } cases[] = {
        {{"objtimdevdet_d__w_config_name=Apple", "OBJDET_O_CODE=D17", "OBJTIMDET_T_CODE=08:15", "OTHER=x"},
         {"Apple", "D17", "08:15"}},
        {{"OBJDET_O_CODE=D17", "OBJDET_O_CODE=D18"}, {.DeliveryCode = "D17"}},
        {{}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseLumoraParameters(c.answer), c.parameters) << c.answer.join(u',').toStdString();
}

} // namespace
} // namespace qlx::studio::test
