/*
 * Tests the exchange message helpers in two directions. The parsers turn a JSON object into an
 * optional message that is empty when rejected, and the builders produce the outgoing lines. Each
 * parser test runs a table of JSON texts through object() and checks whether the text is accepted
 * and which fields come out. The last test checks the shape and exact content of every built line.
 */
#include "studio/exchange/ExchangeMessages.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace qlx::studio::test {
namespace {

// QJsonDocument::fromJson yields a null document for text that does not parse, and object() on it
// is an empty QJsonObject, so a malformed case reaches the parser as {}.
QJsonObject object(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

TEST(ExchangeMessages, IsAliveNeedsTheNameAndAPeerPath)
{
    // The cases show the rules. The message name must match exactly, and lower case is refused.
    // wParam must be a non-empty string. lParam and member order do not matter.
    const struct {
        const char* json;
        const char* peer; // nullptr: not accepted
    } cases[] = {
        {R"({"message":"CM_LMimHere2","wParam":"/run/x/lumora","lParam":0})", "/run/x/lumora"},
        {R"({"wParam":"/p","message":"CM_LMimHere2"})", "/p"},
        {R"({"message":"CM_LMimHere2","wParam":"","lParam":0})", nullptr},
        {R"({"message":"CM_LMimHere2","wParam":17,"lParam":0})", nullptr},
        {R"({"message":"CM_LMimHere2","lParam":0})", nullptr},
        {R"({"message":"cm_lmimhere2","wParam":"/p","lParam":0})", nullptr},
        {R"({"message":"WM_COPYDATA","wParam":"/p","lParam":0})", nullptr},
        {R"({"wParam":"/p","lParam":0})", nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<TLumoraIsAliveMessage> message = ParseLumoraIsAlive(object(c.json));
        // ASSERT stops at the first wrong verdict, so the peer check below only runs on a case
        // whose acceptance is right.
        ASSERT_EQ(bool(message), c.peer != nullptr) << c.json;
        if (message) {
            EXPECT_EQ(message->LumoraMessagingWindowHandle, QString::fromLatin1(c.peer)) << c.json;
        }
    }
}

TEST(ExchangeMessages, CopyDataNeedsAnIntegerIdentifierAndATextCutAtItsFirstNul)
{
    const struct {
        const char* json;
        bool accepted;
        qint64 identifier;
        const char* text;
    } cases[] = {
        {R"({"message":"WM_COPYDATA","wParam":"/p","lParam":{"dwData":8580,"text":"A=1\r\nB=2"}})", true, 8580,
         "A=1\r\nB=2"},
        {R"({"message":"WM_COPYDATA","lParam":{"dwData":8581,"text":""}})", true, 8581, ""},
        {R"({"message":"WM_COPYDATA","lParam":{"dwData":8580,"text":"A=1\u0000B=2"}})", true, 8580, "A=1"},
        {R"({"message":"WM_COPYDATA","lParam":{"dwData":8580.0,"text":"A"}})", true, 8580, "A"},
        {R"({"message":"WM_COPYDATA","lParam":{"dwData":8580.5,"text":"A"}})", false, 0, ""},
        {R"({"message":"WM_COPYDATA","lParam":{"dwData":"8580","text":"A"}})", false, 0, ""},
        {R"({"message":"WM_COPYDATA","lParam":{"dwData":8580}})", false, 0, ""},
        {R"({"message":"WM_COPYDATA","lParam":{"dwData":8580,"text":7}})", false, 0, ""},
        {R"({"message":"WM_COPYDATA","lParam":"A=1"})", false, 0, ""},
        {R"({"message":"CM_LMimHere2","lParam":{"dwData":8580,"text":"A"}})", false, 0, ""},
    };
    for (const auto& c : cases) {
        const std::optional<TCopyDataMessage> message = ParseCopyData(object(c.json));
        ASSERT_EQ(bool(message), c.accepted) << c.json;
        // A rejected message has no identifier or text to compare, so its fields are skipped.
        if (!message)
            continue;
        EXPECT_EQ(message->DataIdentifier, c.identifier) << c.json;
        EXPECT_EQ(message->Text, QString::fromLatin1(c.text)) << c.json;
    }
}

TEST(ExchangeMessages, CallResultIsAnIntegerMember)
{
    EXPECT_EQ(ParseCallResult(object(R"({"result":8580})"))->Result, 8580);
    // Extra members are ignored and negative results are kept.
    EXPECT_EQ(ParseCallResult(object(R"({"result":-3,"more":1})"))->Result, -3);
    // Refused are a string, a number beyond double range, a fraction, an absent member, a wrongly
    // cased key and null.
    for (const char* json : {R"({"result":"8580"})", R"({"result":1e400})", R"({"result":8580.25})", R"({})",
                             R"({"Result":8580})", R"({"result":null})"})
        EXPECT_FALSE(ParseCallResult(object(json))) << json;
}

TEST(ExchangeMessages, SentLinesAreOneCompactObjectWithALineFeed)
{
    const QByteArray request = ParameterRequestLine(QStringLiteral("/run/x/receiver-12-1"));
    const QByteArray transfer = ResultTransferLine(2147483645u);
    for (const QByteArray& line : {request, transfer, CallResultLine(0)}) {
        ASSERT_TRUE(line.endsWith('\n'));
        // Exactly one newline, the terminator, so the JSON body itself has no line breaks.
        EXPECT_EQ(line.count('\n'), 1);
        EXPECT_TRUE(QJsonDocument::fromJson(line).isObject()) << line.constData();
    }
    EXPECT_EQ(QJsonDocument::fromJson(request).object(),
              object(R"({"message":"CM_QLXStudioParameterRequestMessage","wParam":0,"lParam":"/run/x/receiver-12-1"})"));
    EXPECT_EQ(QJsonDocument::fromJson(transfer).object(),
              object(R"({"message":"CM_QLXStudioMessage","wParam":2147483645,"lParam":0})"));
    EXPECT_TRUE(transfer.contains("\"wParam\":2147483645")) << "an integer, not 2.147483645e+09";
    // The call result line is compared byte for byte, so no spaces are allowed.
    EXPECT_EQ(CallResultLine(0), QByteArray("{\"result\":0}\n"));
}

} // namespace
} // namespace qlx::studio::test
