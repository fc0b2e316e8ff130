#pragma once
// A small strict JSON reader and string writer of the stand-in's own, so that
// it shares no code with the workbench's side of the exchange.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qlx::lumora {

struct JsonValue {
    enum class Kind { Null, Boolean, Number, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    std::optional<std::int64_t> integer; // set when the number is an integer without fraction or exponent
    double number = 0;
    std::string text; // strings, UTF-8
    std::vector<JsonValue> items;
    std::map<std::string, JsonValue> members; // a repeated name keeps its last value

    const JsonValue* member(const std::string& name) const;
};

// The value of one whole JSON text (white space around it allowed); none for
// anything that is not valid JSON, nests deeper than 64 levels, or holds
// invalid UTF-8.
std::optional<JsonValue> parseJson(const std::string& text);

// A JSON string literal of UTF-8 text: quotes, backslash and control
// characters escaped.
std::string quoteJson(const std::string& utf8);

} // namespace qlx::lumora
