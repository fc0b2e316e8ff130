/*
 * Checks how lumora-sim reads its command line. KEY=VALUE words become parameter lines in their
 * order, options take a value after a space or an equals sign, and faults take optional values
 * with defaults. Each wrong argument raises an OptionError with a fixed message, and the help text
 * stays within 79 columns and names each fault.
 */
#include "tools/lumora-sim/Options.h"

#include <gtest/gtest.h>
#include <sstream>

namespace qlx::lumora {
namespace {

// Splits at whitespace like a shell does for unquoted words, so each case can be written as one
// string.
std::vector<std::string> words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> result;
    for (std::string word; in >> word;)
        result.push_back(word);
    return result;
}

TEST(LumoraSimOptions, ReadsParametersSettingsAndFaults)
{
    // Options, faults and parameters are mixed freely; --folder=/f shows the equals form.
    const Options options = parseOptions(
        words("OBJDET_O_CODE=D17 --interval 200 --line-end lf --keep /k --reconnect --folder=/f "
              "OBJTIMDET_T_CODE=08:15 --fault late-answer=1200 --fault stop-announcing=1.5 --fault garbage "
              "--fault hang-transfer --endpoint /e/l"));
    EXPECT_EQ(options.parameters, (std::vector<std::string>{"OBJDET_O_CODE=D17", "OBJTIMDET_T_CODE=08:15"}));
    EXPECT_EQ(options.interval, Millis(200));
    EXPECT_EQ(options.lineEnd, "\n");
    EXPECT_EQ(options.keepFolder, "/k");
    EXPECT_EQ(options.folder, "/f");
    EXPECT_EQ(options.endpoint, "/e/l");
    EXPECT_TRUE(options.reconnect);
    EXPECT_EQ(options.faults.lateAnswer, Millis(1200));
    // stop-announcing is given in seconds and kept in milliseconds: 1.5 becomes 1500.
    EXPECT_EQ(options.faults.stopAnnouncing, Millis(1500));
    EXPECT_TRUE(options.faults.garbage);
    EXPECT_TRUE(options.faults.hangTransfer);
    EXPECT_FALSE(options.faults.silent);
    // late-answer without a value defaults to 1500 ms.
    EXPECT_EQ(parseOptions(words("--fault late-answer")).faults.lateAnswer, Millis(1500));
    // A single argument with a blank and further equals signs is kept whole as one parameter line.
    EXPECT_EQ(parseOptions({"A=with blank=and equals"}).parameters.front(), "A=with blank=and equals");
}

TEST(LumoraSimOptions, NamesWhatIsWrong)
{
    // Covers a missing, zero or negative value, an unknown line end, fault or option, and a value
    // where none is taken. stop-announcing without a value shows "?" as the unreadable value, and
    // a parameter line needs a non-empty key before the equals sign.
    const struct {
        const char* arguments;
        const char* message;
    } cases[] = {
        {"--interval", "--interval needs a value"},
        {"--interval 0", "--interval must be at least 1 ms"},
        {"--interval -5", "--interval needs milliseconds, not \"-5\""},
        {"--line-end crcr", "--line-end is crlf, lf or cr"},
        {"--fault sleepy", "unknown fault \"sleepy\"; see --help"},
        {"--fault silent=1", "fault silent takes no value"},
        {"--fault stop-announcing", "stop-announcing=S needs seconds, not \"?\""},
        {"--fault stop-announcing=-1", "stop-announcing=S needs seconds, not \"-1\""},
        {"--fault late-answer=soon", "late-answer=MS needs milliseconds, not \"soon\""},
        {"--colour red", "unknown option --colour"},
        {"NOEQUALS", "a parameter line is KEY=VALUE, not \"NOEQUALS\""},
        {"=VALUE", "a parameter line is KEY=VALUE, not \"=VALUE\""},
    };
    for (const auto& c : cases) {
        // A case that is accepted is a failure; otherwise the exception text must match exactly.
        try {
            parseOptions(words(c.arguments));
            ADD_FAILURE() << c.arguments << " was accepted";
        } catch (const OptionError& error) {
            EXPECT_EQ(std::string(error.what()), c.message) << c.arguments;
        }
    }
}

TEST(LumoraSimOptions, HelpFitsEightyColumnsAndNamesEveryFault)
{
    const std::string help = helpText();
    std::istringstream lines(help);
    // Every help line is at most 79 characters, so it fits an 80-column terminal.
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(line.size(), 79u) << line;
    for (const char* fault : {"silent", "stop-announcing=S", "no-answer", "late-answer", "wrong-data-id",
                              "refuse-transfer", "hang-transfer", "garbage", "overlong-line", "disconnect"})
        EXPECT_NE(help.find(fault), std::string::npos) << fault;
}

} // namespace
} // namespace qlx::lumora
