/*
 * Tests IniDocument, which parses INI bytes into a document that can be queried and edited and
 * then turned back into bytes. FromBytes takes the text in and ToBytes gives it back; WriteString,
 * WriteInteger, WriteBool and DeleteKey edit only the lines concerned, so unedited text returns
 * byte for byte. ParseIniInteger is tested on its own for the integer forms it accepts. Bytes that
 * are not valid UTF-8, or that hold some control bytes, are refused with EIniNotText while
 * parsing. Values a single line cannot carry are refused with EQLXError while writing, and the
 * document is left unchanged.
 */
#include "studio/app/IniDocument.h"

#include <gtest/gtest.h>
#include <functional>

namespace qlx::studio::test {
namespace {

// Wraps a C string, which stops at its first NUL; that is why the case with an embedded NUL builds
// its QByteArray with an explicit length instead.
IniDocument Parse(const char* AText)
{
    return IniDocument::FromBytes(QByteArray(AText));
}

// expected is empty where the text must be rejected rather than read as some number.
struct IntegerCase {
    const char* text;
    std::optional<std::int32_t> expected;
};

TEST(IniDocumentTest, IntegerForms)
{
    // Decimal, hex with 0x or $, and signs are accepted. Hex is read as 32 bits and taken as
    // signed, so $FFFFFFFF gives -1 and 0x80000000 gives the minimum, while decimal 2147483648 is
    // out of range. Anything wider than 32 bits, a bare prefix or sign, stray characters, or
    // digits outside ASCII are rejected. The minimum is written as -2147483647 - 1 because the
    // literal 2147483648 does not fit int.
    const IntegerCase cases[] = {
        {"0", 0},
        {"42", 42},
        {"+5", 5},
        {"-7", -7},
        {"0x1F", 31},
        {"0X1f", 31},
        {"$ff", 255},
        {"-$10", -16},
        {"$7FFFFFFF", 2147483647},
        {"$FFFFFFFF", -1},
        {"0x80000000", -2147483647 - 1},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
        {"$100000000", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"0x", std::nullopt},
        {"$", std::nullopt},
        {"-", std::nullopt},
        {"", std::nullopt},
        {"12a", std::nullopt},
        {"1 2", std::nullopt},
        {"0x-1", std::nullopt},
        {"five", std::nullopt},
        {"1.5", std::nullopt},
        {"\xD9\xA3", std::nullopt}, // an Arabic-Indic digit
    };
    // Each text is decoded from UTF-8 first, so the last case reaches the parser as a single
    // non-ASCII character.
    for (const IntegerCase& c : cases)
        EXPECT_EQ(ParseIniInteger(QString::fromUtf8(c.text)), c.expected) << "text: " << c.text;
}

struct ValueCase {
    const char* name;
    const char* ini;
    const char* section;
    const char* key;
    std::optional<QString> expected;
};

TEST(IniDocumentTest, FindsValues)
{
    // Names match without regard to case. Name and value lose their surrounding blanks before one
    // pair of matching quotes is removed, so quoting is the only way to keep blanks. When a key
    // appears twice in one section the first wins, yet a key in a repeated section is still found
    // in the later copy. Lines starting with ; or #, keys before any section and keys under an
    // unclosed header are not found. Lone CR, CR LF, LF and a missing final line end all end a
    // line.
    const ValueCase cases[] = {
        {"plain", "[DATA]\r\nKey=value\r\n", "DATA", "Key", "value"},
        {"names without regard to case", "[data]\nkEY=value\n", "DATA", "Key", "value"},
        {"blanks around name and value", "  [ DATA ]  \n  Key  =  some value  \n", "DATA", "Key", "some value"},
        {"enclosing double quotes", "[DATA]\nKey=\" padded \"\n", "DATA", "Key", " padded "},
        {"enclosing single quotes", "[DATA]\nKey='x'\n", "DATA", "Key", "x"},
        {"a lone quote stays", "[DATA]\nKey=\"x\n", "DATA", "Key", "\"x"},
        {"first of two keys", "[DATA]\nKey=1\nKey=2\n", "DATA", "Key", "1"},
        {"section given twice", "[DATA]\nA=1\n[OTHER]\nKey=0\n[DATA]\nKey=2\n", "DATA", "Key", "2"},
        {"equals sign in the value", "[DATA]\nKey=a=b\n", "DATA", "Key", "a=b"},
        {"empty value", "[DATA]\nKey=\n", "DATA", "Key", ""},
        {"key missing", "[DATA]\nOther=1\n", "DATA", "Key", std::nullopt},
        {"key in another section", "[OTHER]\nKey=1\n", "DATA", "Key", std::nullopt},
        {"key before any section", "Key=1\n[DATA]\n", "DATA", "Key", std::nullopt},
        {"commented out with ;", "[DATA]\n;Key=1\n", "DATA", "Key", std::nullopt},
        {"commented out with #", "[DATA]\n# Key=1\n", "DATA", "Key", std::nullopt},
        {"unclosed section line", "[DATA\nKey=1\n", "DATA", "Key", std::nullopt},
        {"carriage returns alone", "[DATA]\rA=1\rKey=2\r", "DATA", "Key", "2"},
        {"no line end at the end", "[DATA]\nKey=last", "DATA", "Key", "last"},
        {"byte order mark", "\xEF\xBB\xBF[DATA]\nKey=1\n", "DATA", "Key", "1"},
        {"tab and UTF-8", "[DATA]\nKey=\tM\xC3\xBCnster\n", "DATA", "Key", QString::fromUtf8("M\xC3\xBCnster")},
    };
    for (const ValueCase& c : cases) {
        const IniDocument ini = Parse(c.ini);
        EXPECT_EQ(ini.Value(c.section, c.key), c.expected) << c.name;
    }
}

TEST(IniDocumentTest, EmptyValueReadsAsEmptyTextButDefaultNumber)
{
    // An empty value counts as present for text, so the text default applies only to a missing
    // key. Empty text is no number or bool, so those readers return their defaults.
    const IniDocument ini = Parse("[S]\nText=\nNumber=\nFlag=\n");
    EXPECT_EQ(ini.ReadString("S", "Text", "default"), "");
    EXPECT_EQ(ini.ReadString("S", "Missing", "default"), "default");
    EXPECT_EQ(ini.ReadInteger("S", "Number", 5), 5);
    EXPECT_TRUE(ini.ReadBool("S", "Flag", true));
}

// change is a std::function, so each case carries its own edit.
struct WriteCase {
    const char* name;
    const char* before;
    std::function<void(IniDocument&)> change;
    const char* after;
};

TEST(IniDocumentTest, WritesOnlyWhatChanges)
{
    // An edited line keeps its name's spelling, its leading blanks and its line end; only the
    // value is replaced, and its trailing blanks go. Added lines end in CR LF. A new key goes
    // right after the last key of the first matching section, ahead of any comments or blank lines
    // after it. A new section is preceded by one blank line unless the text already ends with one,
    // and a missing final line end is added first. Values with blanks at an end, or enclosed in
    // quotes, get one more pair of quotes.
    const WriteCase cases[] = {
        {"new file", "", [](IniDocument& ini) { ini.WriteInteger("S", "K", 1); }, "[S]\r\nK=1\r\n"},
        {"update keeps spelling, spacing and line end", "; c\n[s]\n  k =  7  \n[T]\n",
         [](IniDocument& ini) { ini.WriteInteger("S", "K", 8); }, "; c\n[s]\n  k =  8\n[T]\n"},
        {"update of a last line without line end", "[S]\nK=1",
         [](IniDocument& ini) { ini.WriteString("S", "K", "2"); }, "[S]\nK=2"},
        {"new key after the section's last key, before its comments", "[S]\nA=1\n; about T\n\n[T]\nB=2\n",
         [](IniDocument& ini) { ini.WriteBool("S", "C", true); }, "[S]\nA=1\nC=1\r\n; about T\n\n[T]\nB=2\n"},
        {"new key in an empty section", "[S]\n[T]\n", [](IniDocument& ini) { ini.WriteBool("S", "C", false); },
         "[S]\nC=0\r\n[T]\n"},
        {"new key after a last line without line end", "[S]\nA=1",
         [](IniDocument& ini) { ini.WriteString("S", "B", "x"); }, "[S]\nA=1\r\nB=x\r\n"},
        {"new key goes into the first of two equal sections", "[S]\nA=1\n[T]\n[S]\nB=2\n",
         [](IniDocument& ini) { ini.WriteString("S", "C", "3"); }, "[S]\nA=1\nC=3\r\n[T]\n[S]\nB=2\n"},
        {"new section after a blank line", "[S]\nA=1\n", [](IniDocument& ini) { ini.WriteString("T", "B", "2"); },
         "[S]\nA=1\n\r\n[T]\r\nB=2\r\n"},
        {"new section after a file without line end", "; only a comment",
         [](IniDocument& ini) { ini.WriteString("T", "B", "2"); }, "; only a comment\r\n\r\n[T]\r\nB=2\r\n"},
        {"new section after a trailing blank line", "[S]\n\n", [](IniDocument& ini) { ini.WriteString("T", "B", "2"); },
         "[S]\n\n[T]\r\nB=2\r\n"},
        {"delete", "[S]\nA=1\nB=2\nC=3\n", [](IniDocument& ini) { ini.DeleteKey("s", "b"); }, "[S]\nA=1\nC=3\n"},
        {"delete of a missing key", "[S]\nA=1\n", [](IniDocument& ini) { ini.DeleteKey("S", "B"); }, "[S]\nA=1\n"},
        {"byte order mark kept", "\xEF\xBB\xBF[S]\r\nA=1\r\n", [](IniDocument& ini) { ini.WriteInteger("S", "A", -2); },
         "\xEF\xBB\xBF[S]\r\nA=-2\r\n"},
        {"blanks at an end are quoted", "", [](IniDocument& ini) { ini.WriteString("S", "A", " x "); },
         "[S]\r\nA=\" x \"\r\n"},
        {"enclosing quotes are quoted", "", [](IniDocument& ini) { ini.WriteString("S", "A", "\"x\""); },
         "[S]\r\nA=\"\"x\"\"\r\n"},
    };
    for (const WriteCase& c : cases) {
        IniDocument ini = Parse(c.before);
        c.change(ini);
        EXPECT_EQ(ini.ToBytes(), QByteArray(c.after)) << c.name;
    }
}

TEST(IniDocumentTest, EveryWrittenValueReadsBack)
{
    // The values cover what reading would otherwise alter: blanks at either end, enclosing and
    // lone quotes, comment and section characters, a tab and non-ASCII UTF-8 text. Each must come
    // back unchanged after a round trip through bytes.
    const QString values[] = {"", " lead", "trail ", "\"quoted\"", "'single'", "\"half", "a=b;c#d", "[x]", "\ttab",
                              QString::fromUtf8("\xE6\x97\xA5\xE6\x9C\xAC \xC3\xA4")};
    for (const QString& value : values) {
        IniDocument ini;
        ini.WriteString("S", "K", value);
        EXPECT_EQ(IniDocument::FromBytes(ini.ToBytes()).Value("S", "K"), value) << value.toStdString();
    }
}

TEST(IniDocumentTest, ValuesTheFileCannotCarryAreRefused)
{
    // A line break would split the value into new lines on the next read, and control characters
    // are refused too; the throw must come before any change, so the document stays as parsed.
    for (const QString& value : {QStringLiteral("a\nb"), QStringLiteral("a\rb"), QStringLiteral("a\x01")}) {
        IniDocument ini = Parse("[S]\nK=old\n");
        EXPECT_THROW(ini.WriteString("S", "K", value), EQLXError);
        EXPECT_EQ(ini.ToBytes(), QByteArray("[S]\nK=old\n"));
    }
}

TEST(IniDocumentTest, BytesThatAreNotTextAreRefused)
{
    // Each entry fails the text check in its own way: a NUL byte, a binary header, a byte that is
    // invalid in UTF-8, a sequence cut at the line end, and an escape control byte.
    const QByteArray notText[] = {
        QByteArray("[S]\nK=1\n\0", 9),
        QByteArray("\x89PNG\r\n\x1A\n"),
        QByteArray("[S]\nK=\xFF\n"),
        QByteArray("[S]\nK=\xC3\n"), // a cut UTF-8 sequence
        QByteArray("[S]\x1B[0m\n"),
    };
    for (const QByteArray& bytes : notText)
        EXPECT_THROW(IniDocument::FromBytes(bytes), EIniNotText) << bytes.toHex().toStdString();
}

TEST(IniDocumentTest, ForeignTextComesBackByteForByte)
{
    // Mixes a byte order mark, CR LF, LF and lone CR line ends, a line without an equals sign, a
    // line of spaces and a last line without a line end. A document that is not edited must
    // reproduce all of it exactly.
    const QByteArray text("\xEF\xBB\xBF; written by hand\r\n\n[Other]\r\nx = 1 ; not a comment\r\n\r\n"
                          "[DATA]\nDataDirectoryOption=2\rweird line without equals\n   \n[empty]\r\nlast=1");
    EXPECT_EQ(IniDocument::FromBytes(text).ToBytes(), text);
}

} // namespace
} // namespace qlx::studio::test
