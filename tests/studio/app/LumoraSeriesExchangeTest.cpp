/*
 * Tests TLumoraSeriesExchange. Before a measurement series it asks the peer for its parameters and
 * decides, with messages to the user, whether the series may start; after a measurement it hands
 * that measurement to the peer. A FakeLumoraExchange plays the peer, answering from a list of
 * NAME=value lines, and a RecordingMessagePresenter records each message and gives scripted
 * answers to questions. CheckSeriesStart also overwrites the caller's parameters with the peer's
 * parsed answer, or with nothing.
 */
#include "studio/app/ULumoraSeriesExchange.h"

#include "studio/app/UQLXStudioSettings.h"
#include "studio/model/UQLXMeasurement.h"
#include "studio/model/UQLXMeasurementConfiguration.h"
#include "tests/studio/app/LoggingFakes.h"
#include "tests/studio/model/ModelTestSupport.h"
#include "tests/support/RecordingMessagePresenter.h"

#include <gtest/gtest.h>

namespace qlx::studio::test {
namespace {

using qlx::test::RecordingMessagePresenter;

// Compared exactly, CR LF pairs included, and shown when split option 2 is set but the peer gave
// no parameters at all.
const QString NoParameters = QStringLiteral(
    "Split batches function by delivery code is enabled in logging settings, but parameters could not be read from "
    "Lumora!\r\n\r\nPlease either open QLXStudio measurement dialog in Lumora or switch to another option for "
    "splitting batches before starting a measurement.");
// Shown instead when parameters came but the delivery code or the time code is missing or empty.
const QString NoCodes = QStringLiteral(
    "Split batches function by delivery code is enabled in logging settings, but delivery code or time code was not "
    "provided by Lumora!\r\n\r\nPlease either update Lumora or switch to another option for splitting batches before "
    "starting a measurement.");

// Builds the yes/no question for a configuration name that differs from the peer's, with the
// active name first and the peer's second.
QString mismatch(const char* active, const char* lumora)
{
    return QStringLiteral("Current configuration \"%1\" does not match selected configuration in Lumora \"%2\"! Start "
                          "measurement anyway?")
        .arg(QString::fromUtf8(active), QString::fromUtf8(lumora));
}

TEST(LumoraSeriesExchange, CheckSeriesStartAsksAndExplainsBeforeASeries)
{
    using A = MessageAnswer;
    struct Case {
        const char* name;
        bool alive;
        std::optional<QStringList> answer; // what Lumora gives
        const char* active;
        int option;
        std::optional<A> reply; // to the configuration question
        bool starts;
        QStringList texts; // the messages, in order
    };
    const QStringList both{"OBJDET_O_CODE=D17", "OBJTIMDET_T_CODE=08:15"};
    // Names are compared without regard to case, non-ASCII letters included, and an empty name
    // from the peer is no mismatch. Without option 2, a dead peer or a missing answer does not
    // stop the series. With option 2, either one stops it with NoParameters, and an answer lacking
    // a non-empty delivery or time code stops it with NoCodes. The name question comes before the
    // codes are checked: answering No stops the series with no second message.
    const Case cases[] = {
        {"not alive: nothing asked", false, QStringList{"OBJTIMDEVDET_D__W_CONFIG_NAME=Pear"}, "Apple", 0, {}, true, {}},
        {"same name in other case", true, QStringList{"OBJTIMDEVDET_D__W_CONFIG_NAME=apple"}, "Apple", 0, {}, true, {}},
        {"same name with umlauts in other case", true, QStringList{"OBJTIMDEVDET_D__W_CONFIG_NAME=\u00e4pfel"},
         "\u00c4pfel", 0, {}, true, {}},
        {"other name, Yes", true, QStringList{"OBJTIMDEVDET_D__W_CONFIG_NAME=Pear"}, "Apple", 0, A::Yes, true,
         {mismatch("Apple", "Pear")}},
        {"other name, No", true, QStringList{"OBJTIMDEVDET_D__W_CONFIG_NAME=Pear"}, "Apple", 0, A::No, false,
         {mismatch("Apple", "Pear")}},
        {"no name from Lumora", true, QStringList{"OBJTIMDEVDET_D__W_CONFIG_NAME="}, "Apple", 0, {}, true, {}},
        {"no answer", true, std::nullopt, "Apple", 1, {}, true, {}},
        {"option 2, not alive", false, both, "Apple", 2, {}, false, {NoParameters}},
        {"option 2, no answer", true, std::nullopt, "Apple", 2, {}, false, {NoParameters}},
        {"option 2, no codes", true, QStringList{}, "Apple", 2, {}, false, {NoCodes}},
        {"option 2, empty time code", true, QStringList{"OBJDET_O_CODE=D17", "OBJTIMDET_T_CODE="}, "Apple", 2, {},
         false, {NoCodes}},
        {"option 2, delivery code missing", true, QStringList{"OBJTIMDET_T_CODE=08:15"}, "Apple", 2, {}, false,
         {NoCodes}},
        {"option 2, both codes", true, both, "Apple", 2, {}, true, {}},
        {"option 2, other name answered Yes", true, both + QStringList{"OBJTIMDEVDET_D__W_CONFIG_NAME=Pear"}, "Apple",
         2, A::Yes, true, {mismatch("Apple", "Pear")}},
        {"option 2, other name answered No", true, QStringList{"OBJTIMDEVDET_D__W_CONFIG_NAME=Pear"}, "Apple", 2,
         A::No, false, {mismatch("Apple", "Pear")}},
    };
    for (const Case& c : cases) {
        RecordingMessagePresenter messages;
        if (c.reply)
            messages.scriptAnswer(*c.reply);
        FakeLumoraExchange peer;
        peer.parameters = c.answer;
        TLumoraSeriesExchange exchange(peer, messages);
        TQLXStudioSettings settings;
        settings.SetSplitBatchesOption(c.option);
        TQLXMeasurementConfiguration active;
        active.MeasurementEvaluation().SetName(QString::fromUtf8(c.active));
        // The parameters start out stale, so each case checks that CheckSeriesStart overwrites
        // them: with the parsed answer when the peer is alive and answers, otherwise with nothing.
        std::optional<TLumoraParameters> parameters = TLumoraParameters{.DeliveryCode = "left over from an earlier series"};

        EXPECT_EQ(exchange.CheckSeriesStart(QStringLiteral("/x/lumora"), c.alive, active, settings, parameters), c.starts)
            << c.name;
        // A peer that is not alive is never asked; a live one is asked exactly once.
        EXPECT_EQ(peer.requestsTo, c.alive ? QStringList{"/x/lumora"} : QStringList()) << c.name;
        const std::optional<TLumoraParameters> answered =
            c.answer ? std::optional(ParseLumoraParameters(*c.answer)) : std::nullopt;
        EXPECT_EQ(parameters, c.alive ? answered : std::nullopt) << c.name;
        QStringList texts;
        for (const UserMessage& message : messages.shown()) {
            texts += message.text;
            // A message's kind follows from its buttons: a yes/no question carries a warning icon
            // and caption, and any other message is shown as information.
            const bool question = message.buttons == MessageButtons::YesNo;
            EXPECT_EQ(message.icon, question ? MessageIcon::Warning : MessageIcon::Information) << c.name;
            EXPECT_EQ(message.caption, question ? QStringLiteral("Warning") : QStringLiteral("Information")) << c.name;
        }
        EXPECT_EQ(texts, c.texts) << c.name;
    }
}

TEST(LumoraSeriesExchange, TransmitHandsTheMeasurementToTheAnnouncedPeer)
{
    RecordingMessagePresenter messages;
    FakeLumoraExchange peer;
    TLumoraSeriesExchange exchange(peer, messages);
    // The fake keeps the address of what it is sent, so the check below shows this very object
    // reached the peer on both calls.
    const TQLXMeasurement measurement(Curve({{0.5f, 1.0f}}));
    const TQLXMeasurementConfiguration configuration;
    EXPECT_TRUE(exchange.TransmitMeasurement(QStringLiteral("/x/lumora"), measurement, configuration));
    // The result follows what the peer returns: true when it takes the measurement, false when it
    // refuses.
    peer.takes = false;
    EXPECT_FALSE(exchange.TransmitMeasurement(QStringLiteral("/x/lumora"), measurement, configuration));
    EXPECT_EQ(peer.sent, (std::vector<const TQLXMeasurement*>{&measurement, &measurement}));
    EXPECT_EQ(peer.requestsTo, (QStringList{"/x/lumora", "/x/lumora"}));
    EXPECT_EQ(messages.count(), 0) << "the callers say what failed";
}

} // namespace
} // namespace qlx::studio::test
