// Arbitrary bytes as a line that reaches lumora-sim: its own JSON reader
// either refuses the line or gives values whose strings survive being written
// and read again; the request and result readers take only what the contract
// allows. Any crash, leak, hang or broken rule is a finding.

#include "tools/lumora-sim/Json.h"
#include "tools/lumora-sim/Messages.h"

#include <cstdint>
#include <cstdlib>

namespace {

using namespace qlx::lumora;

void require(bool holds)
{
    if (!holds)
        std::abort();
}

void checkStrings(const JsonValue& value, int depth)
{
    require(depth < 64);
    if (value.kind == JsonValue::Kind::String) {
        const std::optional<JsonValue> again = parseJson(quoteJson(value.text));
        require(again && again->kind == JsonValue::Kind::String && again->text == value.text);
    }
    for (const JsonValue& item : value.items)
        checkStrings(item, depth + 1);
    for (const auto& [name, member] : value.members) {
        const std::optional<JsonValue> again = parseJson(quoteJson(name));
        require(again && again->text == name);
        checkStrings(member, depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string line(reinterpret_cast<const char*>(data), size);
    if (const std::optional<JsonValue> value = parseJson(line))
        checkStrings(*value, 0);
    if (const std::optional<Request> request = readRequest(line)) {
        if (request->kind == Request::Kind::Transfer)
            require(request->transferNumber >= 0 && request->transferNumber < 2147483646);
        else
            require(!request->receiverPath.empty());
    }
    readResult(line);
    return 0;
}
