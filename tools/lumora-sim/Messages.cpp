#include "tools/lumora-sim/Messages.h"

#include "tools/lumora-sim/Json.h"

namespace qlx::lumora {

std::string announceLine(const std::string& endpoint)
{
    // The endpoint is the quoted wParam string and lParam is the number 0.
    return R"({"message":"CM_LMimHere2","wParam":)" + quoteJson(endpoint) + R"(,"lParam":0})" + "\n";
}

std::string copyDataLine(const std::string& endpoint, std::int64_t dataIdentifier, const std::string& text)
{
    return R"({"message":"WM_COPYDATA","wParam":)" + quoteJson(endpoint) + R"(,"lParam":{"dwData":)"
        + std::to_string(dataIdentifier) + R"(,"text":)" + quoteJson(text) + "}}\n";
}

std::string resultLine(std::int64_t result)
{
    return R"({"result":)" + std::to_string(result) + "}\n";
}

std::string garbageLine(LineContext context, unsigned n, const std::string& endpoint)
{
    const std::string path = quoteJson(endpoint);
    // n % 5 picks the kind of bad line: 0 to 2 are the same in every context, 3 leaves a member
    // out and 4 gives one the wrong type; for example n = 8 gives 3, the missing-member line.
    switch (n % 5) {
    case 0: return "this is no message\n";
    case 1: return std::string("\xff\xfe{\"message\"\x01}\n", 15);
    // Valid JSON, but an array rather than the object every reader needs.
    case 2: return "[\"CM_LMimHere2\"," + path + ",0]\n";
    default: break;
    }
    const bool missing = n % 5 == 3;
    switch (context) {
    case LineContext::Announcement:
        return missing ? R"({"message":"CM_LMimHere2","lParam":0})" "\n"
                       : R"({"message":"CM_LMimHere2","wParam":17,"lParam":0})" "\n";
    case LineContext::ParameterAnswer:
        return missing ? R"({"message":"WM_COPYDATA","wParam":)" + path + R"(,"lParam":{"dwData":8580}})" + "\n"
                       : R"({"message":"WM_COPYDATA","wParam":)" + path
                + R"(,"lParam":{"dwData":"8580","text":"OBJDET_O_CODE=GARBAGE"}})" + "\n";
    case LineContext::TransferAnswer:
        return missing ? "{}\n" : R"({"result":"8580"})" "\n";
    }
    return "\n";
}

std::string overlongLine(LineContext context, const std::string& endpoint)
{
    // The padding alone is MaxLineBytes bytes, so every line is longer than the limit while still
    // being valid JSON of the right shape.
    const std::string padding = R"(,"padding":")" + std::string(MaxLineBytes, 'x') + "\"";
    switch (context) {
    case LineContext::Announcement:
        return R"({"message":"CM_LMimHere2","wParam":)" + quoteJson(endpoint) + R"(,"lParam":0)" + padding + "}\n";
    case LineContext::ParameterAnswer:
        return R"({"message":"WM_COPYDATA","wParam":)" + quoteJson(endpoint)
            + R"(,"lParam":{"dwData":8580,"text":"OBJDET_O_CODE=OVERLONG"})" + padding + "}\n";
    case LineContext::TransferAnswer:
        return R"({"result":8580)" + padding + "}\n";
    }
    return "\n";
}

std::string halfOf(const std::string& line)
{
    // Integer halving of the length: an 11-byte line gives its first 5 bytes. The last byte, the
    // line feed, is never part of the result.
    return line.substr(0, line.size() / 2);
}

std::optional<Request> readRequest(const std::string& line)
{
    const std::optional<JsonValue> value = parseJson(line);
    if (!value || value->kind != JsonValue::Kind::Object)
        return std::nullopt;
    const JsonValue* message = value->member("message");
    const JsonValue* wParam = value->member("wParam");
    const JsonValue* lParam = value->member("lParam");
    // Both wParam and lParam must be present for either request, even though each kind reads only
    // one of them.
    if (!message || message->kind != JsonValue::Kind::String || !wParam || !lParam)
        return std::nullopt;
    Request request;
    if (message->text == "CM_QLXStudioParameterRequestMessage") {
        // The receiver path must be a non-empty JSON string; the test in the fuzzer relies on
        // this.
        if (lParam->kind != JsonValue::Kind::String || lParam->text.empty())
            return std::nullopt;
        request.kind = Request::Kind::Parameters;
        request.receiverPath = lParam->text;
        return request;
    }
    if (message->text == "CM_QLXStudioMessage") {
        // Only an integer from 0 to 2147483645 counts; a number like 5.0 or 5e0 has no integer
        // value and is refused.
        if (!wParam->integer || *wParam->integer < 0 || *wParam->integer >= 2147483646)
            return std::nullopt;
        request.kind = Request::Kind::Transfer;
        request.transferNumber = *wParam->integer;
        return request;
    }
    return std::nullopt;
}

std::optional<std::int64_t> readResult(const std::string& line)
{
    const std::optional<JsonValue> value = parseJson(line);
    if (!value || value->kind != JsonValue::Kind::Object)
        return std::nullopt;
    const JsonValue* result = value->member("result");
    // Only an integer result counts, so a quoted "8580", a fraction or an out-of-range number
    // gives none.
    if (!result || !result->integer)
        return std::nullopt;
    return result->integer;
}

} // namespace qlx::lumora
