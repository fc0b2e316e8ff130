/*
 * Checks the lumora-sim JSON reader and its quoting on the shapes the message exchange uses. It
 * covers member lookup in nested objects, escaped strings turned into UTF-8, and integers told
 * apart from other numbers. It also checks strict rejection of malformed text with a nesting
 * limit, and that quoteJson output reads back unchanged through parseJson.
 */
#include "tools/lumora-sim/Json.h"

#include <gtest/gtest.h>

namespace qlx::lumora {
namespace {

TEST(LumoraSimJson, ReadsTheValuesOfTheExchange)
{
    const std::optional<JsonValue> value = parseJson(
        " {\"message\":\"WM_COPYDATA\",\"wParam\":\"\\/tmp\\/x\",\"lParam\":{\"dwData\":8580,"
        "\"text\":\"A=\\u00e4\\r\\nB=\\ud83c\\udf4e\"},\"f\":-1.5e2,\"n\":null,\"t\":[true,false]}\r\n");
    ASSERT_TRUE(value);
    EXPECT_EQ(value->member("message")->text, "WM_COPYDATA");
    EXPECT_EQ(value->member("wParam")->text, "/tmp/x");
    const JsonValue* record = value->member("lParam");
    ASSERT_TRUE(record && record->kind == JsonValue::Kind::Object);
    EXPECT_EQ(record->member("dwData")->integer, 8580);
    EXPECT_EQ(record->member("text")->text, "A=\xc3\xa4\r\nB=\xf0\x9f\x8d\x8e");
    // -1.5e2 has an exponent, so it has no integer value, yet its number is still -150.
    EXPECT_FALSE(value->member("f")->integer);
    EXPECT_DOUBLE_EQ(value->member("f")->number, -150.0);
    EXPECT_EQ(value->member("n")->kind, JsonValue::Kind::Null);
    EXPECT_EQ(value->member("t")->items.size(), 2u);
    // A missing member gives a null pointer rather than failing.
    EXPECT_EQ(value->member("missing"), nullptr);
}

TEST(LumoraSimJson, IntegersAreOnlyNumbersWithoutFractionOrExponent)
{
    // integer is set only for plain digit strings that fit into int64: INT64_MAX is kept, one more
    // gives nullopt, and a fraction or exponent gives nullopt even when the value is whole.
    const struct {
        const char* text;
        std::optional<std::int64_t> integer;
    } cases[] = {
        {"0", 0}, {"-17", -17}, {"2147483645", 2147483645}, {"9223372036854775807", INT64_MAX},
        {"9223372036854775808", std::nullopt}, {"1.0", std::nullopt}, {"1e3", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<JsonValue> value = parseJson(c.text);
        ASSERT_TRUE(value) << c.text;
        EXPECT_EQ(value->integer, c.integer) << c.text;
    }
}

TEST(LumoraSimJson, RejectsWhatIsNotStrictJson)
{
    // Each text breaks one rule: trailing comma, missing colon, single quotes, leading zero, bare
    // sign or dot, raw tab in a string, unknown escape, lone surrogate escapes, content after the
    // value, invalid or overlong UTF-8, UTF-8 encoded surrogates, and nesting 65 deep.
    const std::string bad[] = {
        "",
        "{",
        "{\"a\":1,}",
        "{\"a\" 1}",
        "{'a':1}",
        "[1 2]",
        "01",
        "1.",
        "-",
        "+1",
        ".5",
        "tru",
        "\"unterminated",
        "\"tab\there\"",
        "\"\\x\"",
        "\"\\ud83c\"",
        "\"\\udf4e\"",
        "{} {}",
        "\"\xff\"",
        "\"\xc0\xaf\"",
        "\"\xed\xa0\x80\"",
        std::string(65, '[') + std::string(65, ']'),
    };
    for (const std::string& text : bad)
        EXPECT_FALSE(parseJson(text)) << text;
    // 64 levels still parse, so the nesting limit lies exactly between 64 and 65.
    EXPECT_TRUE(parseJson(std::string(64, '[') + std::string(64, ']')));
}

TEST(LumoraSimJson, QuotedTextReadsBackUnchanged)
{
    // Quotes, backslashes, control characters, an embedded NUL (the length is given so it is kept)
    // and multibyte UTF-8 must all survive quoting and parsing.
    const std::string texts[] = {"", "plain", "quote \" back \\ slash", "line\r\nbreak\ttab",
                                 std::string("nul\0and\x1f", 8), "\xc3\xa4\xf0\x9f\x8d\x8e"};
    for (const std::string& text : texts) {
        const std::optional<JsonValue> value = parseJson(quoteJson(text));
        ASSERT_TRUE(value) << quoteJson(text);
        EXPECT_EQ(value->text, text);
    }
    EXPECT_EQ(quoteJson("a\"b\x01"), "\"a\\\"b\\u0001\"");
}

} // namespace
} // namespace qlx::lumora
