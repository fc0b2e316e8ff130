#pragma once
// One message of the instrument as a typed value: which reply it is and the
// numbers and texts it carries. Reading a message decides nothing and sends
// nothing; TQLX32::ApplyReply acts on the result.

#include "driver/link/MessageFramer.h"

#include <QString>
#include <array>

namespace qlx::driver {

// A message is "<text><kind>#"; a settings reply is "<value><letter>?#".
enum class ReplyKind {
    None,               // an empty message
    LinkSilent,         // "#" alone
    Setting,            // "?": a setting read back
    Login,              // 'u'
    Status,             // '@'
    ReadingStarted,     // 'i'
    Sample,             // 'l'
    ReadingEnded,       // 'S'
    BottomLimit,        // 'X'
    Overload,           // 'O'
    Size,               // 'D'
    Mass,               // 'M'
    ScaleZeroed,        // 'Z'
    SaveProgress,       // 'Q'
    AskIdentification,  // 'A': answered with "?I"
    AskA,               // 'Y': answered with "A"
    Acknowledged,       // 'B': needs no answer
    ProbeCalibration,   // 'G': progress of the probe calibration
    ScaleStepD,         // 'd': progress of the scale calibration's first stage
    ScaleStepE,         // 'e': progress of its second stage
    EfmStepK,           // 'K'
    EfmStepW,           // 'W'
    CheckReading,       // 'H': the probe's reading while its calibration is verified
    Busy,               // '1'
    BusySaving,         // '2'
    BusyCalibrating,    // '3'
    BusyMassRatio,      // '4'
    StartupError,       // '9'
    Unknown,            // a kind the driver does not know
};

struct InstrumentReply {
    ReplyKind kind = ReplyKind::None;
    // The text as the decoder reads it: the message's characters up to its
    // first NUL (at most a framed message's capacity); for a settings reply
    // only those before the letter. Held in place, so that reading a sample
    // allocates nothing.
    std::array<char, MessageFramer::Capacity + 1> textBuffer{};
    const char* text() const { return textBuffer.data(); }
    char settingLetter = '\0'; // of a settings reply; '\0' for "?#"
    int whole = 0;             // the text read as a whole number
    double value = 0.0;        // the text read as a decimal number (a sample's force)
    double deflection = 0.0;   // a sample's number after its ","
    bool hasComma = false;     // a sample carries its ","
    bool hasStatusBits = false;
    unsigned char statusBits = 0; // the character before "@#"
    bool loginAccepted = false;   // the login reply holds the acknowledgement code
    QString checkReading;         // 'H': the reading cut at its "." without leading blanks
};

// Reads one framed message of `length` bytes (NUL bytes included).
InstrumentReply parseReply(const char* message, int length);

} // namespace qlx::driver
