/*
 * A strict recursive-descent JSON reader and a string quoter. Reader walks one borrowed string
 * with a single position: each read function starts on the value's first character and leaves the
 * position just past it. On any error it returns false, and the whole document is then refused.
 * document() reads one value and then allows only white space before the end. Strings come back as
 * UTF-8: escapes are decoded, and raw bytes are copied after a check of form and range. quoteJson
 * writes text back as a literal that parseJson reads to the same string.
 */
#include "tools/lumora-sim/Json.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace qlx::lumora {
namespace {

// Checked in readValue with the top value at depth 0: 64 nested empty arrays pass, because the
// innermost reads no value, while 65 are refused.
constexpr int MaxDepth = 64;

class Reader {
public:
    // Only a reference is kept, so the string must outlive the Reader; parseJson uses it within
    // one call.
    explicit Reader(const std::string& text) : text_(text) {}

    std::optional<JsonValue> document()
    {
        skipSpace();
        JsonValue value;
        if (!readValue(value, 0))
            return std::nullopt;
        skipSpace();
        if (pos_ != text_.size())
            return std::nullopt;
        return value;
    }

private:
    bool atEnd() const { return pos_ >= text_.size(); }
    // At the end peek gives '\0', which matches no case in readValue and makes readNumber fail, so
    // callers need no separate end check.
    char peek() const { return atEnd() ? '\0' : text_[pos_]; }

    void skipSpace()
    {
        while (!atEnd() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r'))
            ++pos_;
    }

    // Matches only the word itself; in "truex" the stray "x" is refused later by a separator check
    // or by document's end check.
    bool literal(const char* word)
    {
        const std::string w(word);
        if (text_.compare(pos_, w.size(), w) != 0)
            return false;
        pos_ += w.size();
        return true;
    }

    bool readValue(JsonValue& value, int depth)
    {
        if (depth >= MaxDepth)
            return false;
        // Any first character not handled here goes to readNumber, which refuses everything that
        // is not a number.
        switch (peek()) {
        case '{': return readObject(value, depth);
        case '[': return readArray(value, depth);
        case '"': value.kind = JsonValue::Kind::String; return readString(value.text);
        // kind and boolean are set before the word is checked; on a failure the whole parse is
        // dropped, so the half-set value is never used.
        case 't': value.kind = JsonValue::Kind::Boolean; value.boolean = true; return literal("true");
        case 'f': value.kind = JsonValue::Kind::Boolean; return literal("false");
        case 'n': value.kind = JsonValue::Kind::Null; return literal("null");
        default: return readNumber(value);
        }
    }

    bool readObject(JsonValue& value, int depth)
    {
        value.kind = JsonValue::Kind::Object;
        ++pos_;
        skipSpace();
        if (peek() == '}') {
            ++pos_;
            return true;
        }
        for (;;) {
            std::string name;
            if (peek() != '"' || !readString(name))
                return false;
            skipSpace();
            if (peek() != ':')
                return false;
            ++pos_;
            skipSpace();
            JsonValue member;
            if (!readValue(member, depth + 1))
                return false;
            value.members[name] = std::move(member);
            skipSpace();
            if (peek() == '}') {
                ++pos_;
                return true;
            }
            if (peek() != ',')
                return false;
            ++pos_;
            skipSpace();
        }
    }

    bool readArray(JsonValue& value, int depth)
    {
        value.kind = JsonValue::Kind::Array;
        ++pos_;
        skipSpace();
        // After a comma a value must follow: in "[1,]" the ']' reaches readNumber and fails, so
        // trailing commas are refused.
        if (peek() == ']') {
            ++pos_;
            return true;
        }
        for (;;) {
            JsonValue item;
            if (!readValue(item, depth + 1))
                return false;
            value.items.push_back(std::move(item));
            skipSpace();
            if (peek() == ']') {
                ++pos_;
                return true;
            }
            if (peek() != ',')
                return false;
            ++pos_;
            skipSpace();
        }
    }

    bool readDigits()
    {
        const std::size_t start = pos_;
        while (!atEnd() && peek() >= '0' && peek() <= '9')
            ++pos_;
        return pos_ > start;
    }

    bool readNumber(JsonValue& value)
    {
        // A single 0 or a run of digits: in "01" the 0 is the whole number and the 1 is left over
        // for the end or separator check to refuse.
        const std::size_t start = pos_;
        if (peek() == '-')
            ++pos_;
        if (peek() == '0')
            ++pos_;
        else if (!readDigits())
            return false;
        bool integral = true;
        if (peek() == '.') {
            ++pos_;
            integral = false;
            if (!readDigits())
                return false;
        }
        if (peek() == 'e' || peek() == 'E') {
            ++pos_;
            integral = false;
            if (peek() == '+' || peek() == '-')
                ++pos_;
            if (!readDigits())
                return false;
        }
        const std::string number = text_.substr(start, pos_ - start);
        value.kind = JsonValue::Kind::Number;
        // strtod sees only the checked text. The integer is set only without fraction or exponent
        // and within long long: "-0" gives 0 and "1.0" none, and "9223372036854775808" hits ERANGE
        // and keeps only number.
        value.number = std::strtod(number.c_str(), nullptr);
        if (integral) {
            errno = 0;
            const long long whole = std::strtoll(number.c_str(), nullptr, 10);
            if (errno != ERANGE)
                value.integer = whole;
        }
        return true;
    }

    static void appendUtf8(std::string& out, std::uint32_t code)
    {
        // Standard UTF-8 of one code point; readEscape passes at most 0x10FFFF and never a
        // surrogate.
        if (code < 0x80) {
            out += char(code);
        } else if (code < 0x800) {
            out += char(0xC0 | (code >> 6));
            out += char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += char(0xE0 | (code >> 12));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        } else {
            out += char(0xF0 | (code >> 18));
            out += char(0x80 | ((code >> 12) & 0x3F));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        }
    }

    bool readHex4(std::uint32_t& code)
    {
        // Four characters must remain; a bad digit may leave pos_ inside the escape, which does
        // not matter because the parse then fails.
        if (pos_ + 4 > text_.size())
            return false;
        code = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text_[pos_++];
            code <<= 4;
            if (c >= '0' && c <= '9')
                code |= std::uint32_t(c - '0');
            else if (c >= 'a' && c <= 'f')
                code |= std::uint32_t(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                code |= std::uint32_t(c - 'A' + 10);
            else
                return false;
        }
        return true;
    }

    bool readEscape(std::string& out)
    {
        const char c = text_[pos_++];
        switch (c) {
        case '"': out += '"'; return true;
        case '\\': out += '\\'; return true;
        case '/': out += '/'; return true;
        case 'b': out += '\b'; return true;
        case 'f': out += '\f'; return true;
        case 'n': out += '\n'; return true;
        case 'r': out += '\r'; return true;
        case 't': out += '\t'; return true;
        case 'u': break;
        default: return false;
        }
        std::uint32_t code = 0;
        if (!readHex4(code))
            return false;
        // A high surrogate must be followed at once by an escaped low one. Example: D83D and DE00
        // give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; a lone low surrogate is refused.
        if (code >= 0xD800 && code <= 0xDBFF) {
            std::uint32_t low = 0;
            if (!literal("\\u") || !readHex4(low) || low < 0xDC00 || low > 0xDFFF)
                return false;
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        } else if (code >= 0xDC00 && code <= 0xDFFF) {
            return false;
        }
        appendUtf8(out, code);
        return true;
    }

    // One UTF-8 sequence, checked for shortest form and range.
    bool copyUtf8(std::string& out)
    {
        const auto byte = static_cast<unsigned char>(text_[pos_]);
        int length = 0;
        std::uint32_t code = 0;
        // Lead bytes C0 and C1, which can only start overlong two-byte forms, F5 and up, and bare
        // continuation bytes all fail here.
        if (byte >= 0xC2 && byte <= 0xDF) {
            length = 2;
            code = byte & 0x1F;
        } else if (byte >= 0xE0 && byte <= 0xEF) {
            length = 3;
            code = byte & 0x0F;
        } else if (byte >= 0xF0 && byte <= 0xF4) {
            length = 4;
            code = byte & 0x07;
        } else {
            return false;
        }
        if (pos_ + std::size_t(length) > text_.size())
            return false;
        for (int i = 1; i < length; ++i) {
            const auto next = static_cast<unsigned char>(text_[pos_ + std::size_t(i)]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Shortest form and range for longer sequences are checked on the decoded value: E0 80 80
        // decodes to 0, below 0x800, and ED A0 80 to 0xD800, a surrogate; F4 90 80 80 decodes to
        // 0x110000, above 0x10FFFF, and is refused.
        if ((length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) || (length == 4 && (code < 0x10000 || code > 0x10FFFF)))
            return false;
        // The input bytes are copied as they are, not re-encoded, since they were just shown to be
        // valid.
        out.append(text_, pos_, std::size_t(length));
        pos_ += std::size_t(length);
        return true;
    }

    bool readString(std::string& out)
    {
        ++pos_; // the opening quote
        for (;;) {
            if (atEnd())
                return false;
            const auto c = static_cast<unsigned char>(text_[pos_]);
            if (c == '"') {
                ++pos_;
                return true;
            }
            // Raw control characters, a tab or a line feed among them, must be escaped inside a
            // string.
            if (c < 0x20)
                return false;
            if (c == '\\') {
                ++pos_;
                // A backslash as the last character of the input fails here instead of reading
                // past the end.
                if (atEnd() || !readEscape(out))
                    return false;
            } else if (c < 0x80) {
                out += char(c);
                ++pos_;
            } else if (!copyUtf8(out)) {
                return false;
            }
        }
    }

    const std::string& text_;
    std::size_t pos_ = 0;
};

} // namespace

// The pointer refers into members and stays valid only while this JsonValue lives unchanged.
const JsonValue* JsonValue::member(const std::string& name) const
{
    const auto found = members.find(name);
    return found == members.end() ? nullptr : &found->second;
}

std::optional<JsonValue> parseJson(const std::string& text)
{
    return Reader(text).document();
}

std::string quoteJson(const std::string& utf8)
{
    std::string out = "\"";
    // Bytes of 0x80 and above pass unchanged, so the result parses only if the input is valid
    // UTF-8; '/' and 0x7F are not escaped either.
    for (const char c : utf8) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", unsigned(static_cast<unsigned char>(c)));
                out += escape;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

} // namespace qlx::lumora
