/*
 * Turns one framed message into an InstrumentReply. The byte before the final one picks the kind,
 * and the bytes before it are copied into the reply's own buffer as text. Settings replies stop
 * once their letter and text are taken. Every other reply has its text read both as a whole and as
 * a decimal number. Login, status, sample and check-reading replies then take their extra fields
 * from that text or from the raw bytes.
 */
#include "driver/protocol/InstrumentReply.h"

#include "driver/protocol/NumberText.h"

#include <algorithm>
#include <cstring>

namespace qlx::driver {
namespace {

ReplyKind operationKind(char code)
{
    switch (code) {
    case 'u': return ReplyKind::Login;
    case '@': return ReplyKind::Status;
    case 'i': return ReplyKind::ReadingStarted;
    case 'l': return ReplyKind::Sample;
    case 'S': return ReplyKind::ReadingEnded;
    case 'X': return ReplyKind::BottomLimit;
    case 'O': return ReplyKind::Overload;
    case 'D': return ReplyKind::Size;
    case 'M': return ReplyKind::Mass;
    case 'Z': return ReplyKind::ScaleZeroed;
    case 'Q': return ReplyKind::SaveProgress;
    case 'A': return ReplyKind::AskIdentification;
    case 'Y': return ReplyKind::AskA;
    case 'B': return ReplyKind::Acknowledged;
    case 'G': return ReplyKind::ProbeCalibration;
    case 'd': return ReplyKind::ScaleStepD;
    case 'e': return ReplyKind::ScaleStepE;
    case 'K': return ReplyKind::EfmStepK;
    case 'W': return ReplyKind::EfmStepW;
    case 'H': return ReplyKind::CheckReading;
    case '1': return ReplyKind::Busy;
    case '2': return ReplyKind::BusySaving;
    case '3': return ReplyKind::BusyCalibrating;
    case '4': return ReplyKind::BusyMassRatio;
    case '9': return ReplyKind::StartupError;
    default: return ReplyKind::Unknown;
    }
}

// The characters before the first NUL of the first `length` bytes, NUL-terminated.
void copyTextBefore(const char* message, int length, std::array<char, MessageFramer::Capacity + 1>& text)
{
    // Room is the buffer minus one byte for the terminator, so a longer message is cut to Capacity
    // characters, and an earlier NUL ends the text sooner.
    const std::size_t room = std::min(std::size_t(length), text.size() - 1);
    const void* nul = std::memchr(message, '\0', room);
    const std::size_t n = nul ? std::size_t(static_cast<const char*>(nul) - message) : room;
    std::memcpy(text.data(), message, n);
    text[n] = '\0';
}

// length - 2 drops the kind and "#"; parseReply only calls this with a length of at least 2.
// Unlike the buffered text, these characters are not cut at a NUL.
QString checkReadingOf(const char* message, int length)
{
    // The reading without kind and "#", cut at its first ".".
    QString reading = QString::fromLatin1(message, length - 2);
    const qsizetype point = reading.indexOf('.');
    if (point >= 0)
        reading.truncate(point);
    while (reading.startsWith(' '))
        reading.remove(0, 1);
    return reading;
}

} // namespace

InstrumentReply parseReply(const char* message, int length)
{
    InstrumentReply reply;
    // An empty or negative length leaves kind None with empty text and zero numbers.
    if (length <= 0)
        return reply;
    if (length == 1) {
        reply.kind = ReplyKind::LinkSilent;
        return reply;
    }
    // The last byte is the closing "#", so the kind sits before it: for "12.5l#" (length 6) the
    // code is message[4], 'l'.
    const char code = message[length - 2];
    if (code == '?') {
        reply.kind = ReplyKind::Setting;
        // "?#" names no setting: it still counts as a settings reply.
        if (length >= 3)
            reply.settingLetter = message[length - 3];
        // For "25T?#" (length 5) the letter is message[2], 'T', and the text is the 2 bytes "25".
        copyTextBefore(message, length >= 3 ? length - 3 : length, reply.textBuffer);
        return reply;
    }

    reply.kind = operationKind(code);
    copyTextBefore(message, length, reply.textBuffer);
    const char* text = reply.text();
    // Both numbers are filled for every non-settings kind, whether or not that kind uses them.
    reply.whole = integerValue(text);
    reply.value = realValue(text);
    switch (reply.kind) {
    // The acknowledgement code is accepted anywhere in the text, not only at its start.
    case ReplyKind::Login: reply.loginAccepted = std::strstr(text, "60382") != nullptr; break;
    case ReplyKind::Status:
        reply.hasStatusBits = length >= 3; // "@#" carries no status character
        if (reply.hasStatusBits)
            reply.statusBits = static_cast<unsigned char>(message[length - 3]);
        break;
    case ReplyKind::Sample:
        // For "12.5,3.25l#" the force is 12.5, because number reading stops at the comma, and the
        // deflection is 3.25, which stops at the 'l'.
        if (const char* comma = std::strchr(text, ',')) {
            reply.hasComma = true;
            reply.deflection = realValue(comma + 1);
        }
        break;
    case ReplyKind::CheckReading: reply.checkReading = checkReadingOf(message, length); break;
    default: break;
    }
    return reply;
}

} // namespace qlx::driver
