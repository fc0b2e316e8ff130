#pragma once
// The lines the stand-in writes and the requests it reads, and the bad lines
// of its fault modes.

#include <cstdint>
#include <optional>
#include <string>

namespace qlx::lumora {

constexpr std::int64_t DataIdentifier = 8580;
constexpr std::size_t MaxLineBytes = 1024 * 1024;

std::string announceLine(const std::string& endpoint);
std::string copyDataLine(const std::string& endpoint, std::int64_t dataIdentifier, const std::string& text);
std::string resultLine(std::int64_t result);

// Where a bad line goes: each is wrong in a way that matters there.
enum class LineContext { Announcement, ParameterAnswer, TransferAnswer };
// The n-th of a cycle of lines that are no valid message for the context:
// no JSON, no object, members missing, members of the wrong type.
std::string garbageLine(LineContext context, unsigned n, const std::string& endpoint);
// A message that would be valid but is longer than 1 MiB.
std::string overlongLine(LineContext context, const std::string& endpoint);
// The first half of a line, without its line feed.
std::string halfOf(const std::string& line);

struct Request {
    enum class Kind { Parameters, Transfer };
    Kind kind = Kind::Parameters;
    std::string receiverPath;         // Parameters
    std::int64_t transferNumber = 0;  // Transfer
};

// None for a line that is not one of the two requests the stand-in serves.
std::optional<Request> readRequest(const std::string& line);
// The result member of an answer line; none for anything else.
std::optional<std::int64_t> readResult(const std::string& line);

} // namespace qlx::lumora
