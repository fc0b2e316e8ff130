// Messages read into typed replies, straight from their bytes.
#include "driver/protocol/InstrumentReply.h"

#include <gtest/gtest.h>

using namespace qlx::driver;

namespace {

// Hands parseReply the bytes with their explicit size, so messages that hold a NUL, or run past
// any framed message, reach it unchanged.
InstrumentReply parse(const QByteArray& message)
{
    return parseReply(message.constData(), int(message.size()));
}

} // namespace

// One table covers every reply kind. The letter before '#' picks the kind, while the number in
// front is read for every kind, so "5x#" is Unknown yet still yields 5.
TEST(InstrumentReply, KindsAndTheirNumbers)
{
    struct Case {
        QByteArray message;
        ReplyKind kind;
        QByteArray text;
        int whole;
        double value;
    };
    // In "12.75D#" the integer read stops at the point, giving whole 12 and value 12.75. "
    // 183.4M#" keeps its blank in the text while the numbers skip it. When a NUL follows "12", the
    // text and both numbers stop at the NUL, yet the kind is still Size. 99999999999 clamps whole
    // to 2147483647, while value keeps the full number.
    const Case cases[] = {
        {"", ReplyKind::None, "", 0, 0.0},
        {"#", ReplyKind::LinkSilent, "", 0, 0.0},
        {"95S#", ReplyKind::ReadingEnded, "95S#", 95, 95.0},
        {"12.75D#", ReplyKind::Size, "12.75D#", 12, 12.75},
        {" 183.4M#", ReplyKind::Mass, " 183.4M#", 183, 183.4},
        {"17Q#", ReplyKind::SaveProgress, "17Q#", 17, 17.0},
        {"499G#", ReplyKind::ProbeCalibration, "499G#", 499, 499.0},
        {"7d#", ReplyKind::ScaleStepD, "7d#", 7, 7.0},
        {"50e#", ReplyKind::ScaleStepE, "50e#", 50, 50.0},
        {"i#", ReplyKind::ReadingStarted, "i#", 0, 0.0},
        {"X#", ReplyKind::BottomLimit, "X#", 0, 0.0},
        {"O#", ReplyKind::Overload, "O#", 0, 0.0},
        {"Z#", ReplyKind::ScaleZeroed, "Z#", 0, 0.0},
        {"A#", ReplyKind::AskIdentification, "A#", 0, 0.0},
        {"Y#", ReplyKind::AskA, "Y#", 0, 0.0},
        {"B#", ReplyKind::Acknowledged, "B#", 0, 0.0},
        {"K#", ReplyKind::EfmStepK, "K#", 0, 0.0},
        {"W#", ReplyKind::EfmStepW, "W#", 0, 0.0},
        {"1#", ReplyKind::Busy, "1#", 1, 1.0},
        {"2#", ReplyKind::BusySaving, "2#", 2, 2.0},
        {"3#", ReplyKind::BusyCalibrating, "3#", 3, 3.0},
        {"4#", ReplyKind::BusyMassRatio, "4#", 4, 4.0},
        {"9#", ReplyKind::StartupError, "9#", 9, 9.0},
        {"5x#", ReplyKind::Unknown, "5x#", 5, 5.0},
        // A NUL ends the text the numbers are read from.
        {QByteArray("12\0003D#", 6), ReplyKind::Size, "12", 12, 12.0},
        // Numbers far beyond an int are clamped, not wrapped.
        {"99999999999Q#", ReplyKind::SaveProgress, "99999999999Q#", 2147483647, 99999999999.0},
    };
    // SCOPED_TRACE names the message, since one loop reports the failures of all the cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        const InstrumentReply r = parse(c.message);
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_EQ(QByteArray(r.text()), c.text);
        EXPECT_EQ(r.whole, c.whole);
        EXPECT_DOUBLE_EQ(r.value, c.value);
    }
}

// A message ending in "?#" is a settings reply: the byte before '?' is its letter and the text
// before that is the value. "?#" has no letter, so the letter is NUL and the text stays whole. In
// the NUL case, the letter is still found past the cut text.
TEST(InstrumentReply, SettingsRepliesNameTheirLetterAndValue)
{
    struct Case {
        QByteArray message;
        char letter;
        QByteArray value;
    };
    const Case cases[] = {
        {"50T?#", 'T', "50"},
        {"7.21V?#", 'V', "7.21"},
        {"R?#", 'R', ""},
        {"?#", '\0', "?#"}, // names no setting; still a settings reply
        {QByteArray("1\0002E?#", 6), 'E', "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        const InstrumentReply r = parse(c.message);
        EXPECT_EQ(r.kind, ReplyKind::Setting);
        EXPECT_EQ(r.settingLetter, c.letter);
        EXPECT_EQ(QByteArray(r.text()), c.value);
    }
}

TEST(InstrumentReply, StatusLoginSampleAndCheckReading)
{
    // The status character stands before "@#"; "@#" has none.
    const InstrumentReply status = parse(QByteArray(1, char(0xF0)) + "@#");
    // statusBits compares equal to 0xF0, so the status byte is read without sign extension. A NUL
    // in front of "@#" gives bits 0.
    EXPECT_TRUE(status.hasStatusBits);
    EXPECT_EQ(status.statusBits, 0xF0);
    EXPECT_FALSE(parse("@#").hasStatusBits);
    EXPECT_EQ(parse(QByteArray("\0@#", 3)).statusBits, 0);

    // Only a reply carrying 60382 before the 'u' is accepted; a shorter number, or none, is not.
    EXPECT_TRUE(parse("QLX60382u#").loginAccepted);
    EXPECT_FALSE(parse("6038u#").loginAccepted);
    EXPECT_FALSE(parse("u#").loginAccepted);

    struct Sample {
        QByteArray message;
        bool hasComma;
        double force, deflection;
    };
    // The force before the comma goes to value and the text after it to deflection, read as a
    // real, so "1e2" is 100. Without a comma, hasComma is false and deflection 0.
    const Sample samples[] = {
        {"1500,12l#", true, 1500, 12},
        {"0,12l#", true, 0, 12},
        {"-3.5,1e2l#", true, -3.5, 100},
        {"1500l#", false, 1500, 0},
        {",l#", true, 0, 0},
    };
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.message.toStdString());
        const InstrumentReply r = parse(s.message);
        EXPECT_EQ(r.kind, ReplyKind::Sample);
        EXPECT_EQ(r.hasComma, s.hasComma);
        EXPECT_DOUBLE_EQ(r.value, s.force);
        EXPECT_DOUBLE_EQ(r.deflection, s.deflection);
    }

    // The reading cut at its first "." without leading blanks.
    const std::pair<QByteArray, QString> readings[] = {
        {"  499.87H#", "499"}, {"500H#", "500"}, {"H#", ""}, {".5H#", ""}, {" 12 3.4H#", "12 3"},
    };
    // Leading blanks are dropped and the rest is cut at the first '.', with inner blanks kept: "
    // 12 3.4H#" gives "12 3" and ".5H#" an empty reading.
    for (const auto& [message, reading] : readings)
        EXPECT_EQ(parse(message).checkReading, reading) << message.constData();
}

TEST(InstrumentReply, AMessageLongerThanAFramedOneIsReadUpToTheCapacity)
{
    // The framer never hands on more; a direct caller may.
    const QByteArray message = QByteArray(MessageFramer::Capacity + 100, '7') + "Q#";
    // Capacity plus 100 sevens, then "Q#". The kind is still SaveProgress, the text holds only
    // Capacity bytes, and that many digits clamp whole to 2147483647.
    const InstrumentReply r = parse(message);
    EXPECT_EQ(r.kind, ReplyKind::SaveProgress);
    EXPECT_EQ(QByteArray(r.text()).size(), MessageFramer::Capacity);
    EXPECT_EQ(r.whole, 2147483647);
}
