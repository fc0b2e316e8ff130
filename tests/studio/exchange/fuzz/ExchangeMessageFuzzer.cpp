// Arbitrary bytes as what a peer writes on a connection, in arbitrary
// pieces: the framing hands out only lines within the limit that are exactly
// the bytes sent, and every line that parses as a message gives values the
// workbench can use (texts without NUL, integers). Any crash, leak, hang or
// broken rule is a finding.

#include "studio/exchange/ExchangeFraming.h"
#include "studio/exchange/ExchangeMessages.h"

#include <cstdint>
#include <cstdlib>

namespace {

using namespace qlx::studio;

void require(bool holds)
{
    if (!holds)
        std::abort();
}

void checkMessage(const QByteArray& line)
{
    const std::optional<QJsonObject> object = ParseMessageLine(line);
    if (!object)
        return;
    if (const auto alive = ParseLumoraIsAlive(*object))
        require(!alive->LumoraMessagingWindowHandle.isEmpty());
    if (const auto copyData = ParseCopyData(*object))
        require(!copyData->Text.contains(QChar(u'\0')));
    ParseCallResult(*object);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The first byte picks the piece size, so that the fuzzer explores
    // lines split anywhere.
    if (size == 0)
        return 0;
    const std::size_t piece = std::size_t(data[0]) + 1;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    TLineFramer framer;
    QByteArray handedOut;
    for (qsizetype at = 0; at < bytes.size(); at += qsizetype(piece)) {
        if (!framer.Append(bytes.mid(at, qsizetype(piece))))
            return 0;
        while (const std::optional<QByteArray> line = framer.NextLine()) {
            require(line->size() <= TLineFramer::MaxLineBytes && !line->contains('\n'));
            handedOut += *line + '\n';
            checkMessage(*line);
        }
    }
    require(bytes.startsWith(handedOut));
    require(!bytes.mid(handedOut.size()).contains('\n'));
    return 0;
}
