/*
 * Checks the lumora-sim message lines: the exact JSON the simulator writes for announcements,
 * copy-data answers and results, and which request lines readRequest accepts and what it extracts
 * from them. It also checks that the garbage, overlong and half lines of the fault modes really
 * fail the checks a receiver would apply.
 */
#include "tools/lumora-sim/Messages.h"

#include "tools/lumora-sim/Json.h"

#include <gtest/gtest.h>

namespace qlx::lumora {
namespace {

TEST(LumoraSimMessages, WritesTheMessagesOfTheContract)
{
    // Each line is one JSON object ending in a newline, with the members in a fixed order; the
    // copy-data text is escaped, so CRLF and quotes stay inside the one line.
    EXPECT_EQ(announceLine("/run/x/lumora"), "{\"message\":\"CM_LMimHere2\",\"wParam\":\"/run/x/lumora\",\"lParam\":0}\n");
    EXPECT_EQ(copyDataLine("/run/x/lumora", 8580, "A=1\r\nB=\"2\""),
              "{\"message\":\"WM_COPYDATA\",\"wParam\":\"/run/x/lumora\",\"lParam\":{\"dwData\":8580,"
              "\"text\":\"A=1\\r\\nB=\\\"2\\\"\"}}\n");
    EXPECT_EQ(resultLine(8580), "{\"result\":8580}\n");
    EXPECT_EQ(resultLine(0), "{\"result\":0}\n");
}

TEST(LumoraSimMessages, ReadsTheTwoRequestsAndNothingElse)
{
    struct Case {
        const char* line;
        bool accepted;
        Request::Kind kind;
        const char* receiver;
        std::int64_t number;
    };
    using K = Request::Kind;
    // Member order does not matter. A transfer number is accepted from 0 up to 2147483645 and
    // refused above that, when negative, fractional or a string. A parameter request needs a
    // non-empty string receiver. A missing lParam, another message name, an array or non-JSON text
    // are refused.
    const Case cases[] = {
        {R"({"message":"CM_QLXStudioParameterRequestMessage","wParam":0,"lParam":"/r/receiver-1-1"})", true,
         K::Parameters, "/r/receiver-1-1", 0},
        {R"({"lParam":"/r/x","wParam":0,"message":"CM_QLXStudioParameterRequestMessage"})", true, K::Parameters,
         "/r/x", 0},
        {R"({"message":"CM_QLXStudioMessage","wParam":2147483645,"lParam":0})", true, K::Transfer, "", 2147483645},
        {R"({"message":"CM_QLXStudioMessage","wParam":0,"lParam":0})", true, K::Transfer, "", 0},
        {R"({"message":"CM_QLXStudioMessage","wParam":2147483646,"lParam":0})", false, K::Transfer, "", 0},
        {R"({"message":"CM_QLXStudioMessage","wParam":-1,"lParam":0})", false, K::Transfer, "", 0},
        {R"({"message":"CM_QLXStudioMessage","wParam":12.5,"lParam":0})", false, K::Transfer, "", 0},
        {R"({"message":"CM_QLXStudioMessage","wParam":"12","lParam":0})", false, K::Transfer, "", 0},
        {R"({"message":"CM_QLXStudioMessage","wParam":12})", false, K::Transfer, "", 0},
        {R"({"message":"CM_QLXStudioParameterRequestMessage","wParam":0,"lParam":""})", false, K::Parameters, "", 0},
        {R"({"message":"CM_QLXStudioParameterRequestMessage","wParam":0,"lParam":7})", false, K::Parameters, "", 0},
        {R"({"message":"CM_LMimHere2","wParam":"/x","lParam":0})", false, K::Parameters, "", 0},
        {R"(["CM_QLXStudioMessage",1,0])", false, K::Parameters, "", 0},
        {"not json", false, K::Parameters, "", 0},
    };
    for (const Case& c : cases) {
        const std::optional<Request> request = readRequest(c.line);
        ASSERT_EQ(bool(request), c.accepted) << c.line;
        // For refused lines the remaining fields of the case are not compared.
        if (!request)
            continue;
        EXPECT_EQ(request->kind, c.kind) << c.line;
        EXPECT_EQ(request->receiverPath, c.receiver) << c.line;
        EXPECT_EQ(request->transferNumber, c.number) << c.line;
    }
}

// The fault modes only test something when their lines really are wrong.
TEST(LumoraSimMessages, BadLinesAreNoValidMessage)
{
    // Ten garbage variants are tried for each context.
    for (unsigned n = 0; n < 10; ++n) {
        const std::string answer = garbageLine(LineContext::TransferAnswer, n, "/x/lumora");
        // The newline is cut off before reading; a garbage transfer answer must not read as a
        // result.
        EXPECT_FALSE(readResult(answer.substr(0, answer.size() - 1))) << answer;
        for (const LineContext context : {LineContext::Announcement, LineContext::ParameterAnswer}) {
            const std::string line = garbageLine(context, n, "/x/lumora");
            ASSERT_EQ(line.back(), '\n');
            const std::optional<JsonValue> value = parseJson(line.substr(0, line.size() - 1));
            // A line counts as complete when it is an object with message, a string wParam and an
            // lParam; for a parameter answer, lParam must also hold text and a dwData with an
            // integer value. Garbage must miss at least one of these.
            const bool complete = value && value->kind == JsonValue::Kind::Object && value->member("message")
                && value->member("wParam") && value->member("wParam")->kind == JsonValue::Kind::String
                && value->member("lParam")
                && (context == LineContext::Announcement
                        ? true
                        : value->member("lParam")->member("text") && value->member("lParam")->member("dwData")
                            && value->member("lParam")->member("dwData")->integer);
            EXPECT_FALSE(complete) << line;
        }
    }
    for (const LineContext context :
         {LineContext::Announcement, LineContext::ParameterAnswer, LineContext::TransferAnswer}) {
        // An overlong line is longer than MaxLineBytes without its newline, yet still parses, so
        // only the length limit can catch it.
        const std::string line = overlongLine(context, "/x/lumora");
        EXPECT_GT(line.size() - 1, MaxLineBytes);
        EXPECT_TRUE(parseJson(line.substr(0, line.size() - 1))) << "an overlong line is wrong by its length only";
    }
    // Of the 16-byte line {"result":8580} plus newline, halfOf keeps the first 8 bytes.
    EXPECT_EQ(halfOf(resultLine(8580)), "{\"result");
}

} // namespace
} // namespace qlx::lumora
