/*
 * Tests the message seam and the JSON-line message log. A presenter factory installed during
 * static initialisation survives the seam's own initialisation, and a factory installed later
 * still receives messages. The log writes one escaped JSON object per message, answered with the
 * first button, and adds details only when they are given. QLX_MESSAGE_LOG chooses the log, and
 * swallowed exceptions become text in it. Tests that set the variable unset it before they end.
 */
#include "common/JsonLineMessageLog.h"
#include "common/MessageSeam.h"
#include "common/SwallowedException.h"
#include "tests/support/RecordingMessagePresenter.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace qlx;

namespace {
// Installed from a static initializer of this file, as a library might do:
// the seam's own globals, made before or after it, must not undo it.
const auto earlyPresenter = std::make_shared<test::RecordingMessagePresenter>();
// The comma expression runs the installation while statics are initialised and leaves a bool that
// the first test asserts on.
const bool earlyFactoryInstalled = (setInteractivePresenterFactory([] { return earlyPresenter; }), true);
} // namespace

TEST(MessageSeam, InteractivePresentersReachTheMessagesWhateverTheOrderOfInstallation)
{
    ASSERT_TRUE(earlyFactoryInstalled);
    // With no log variable and the presenter dropped, the next message chooses its presenter anew
    // from the factory.
    qunsetenv("QLX_MESSAGE_LOG");
    setMessagePresenter(nullptr);
    showMessage("Caption", "Installed before main");
    ASSERT_EQ(earlyPresenter->count(), 1);
    EXPECT_EQ(earlyPresenter->shown()[0].text, "Installed before main");

    // A default chosen while nothing was installed still reaches a presenter
    // installed later (the library installs its boxes at its first call).
    setInteractivePresenterFactory(nullptr);
    showMessage("Caption", "Nothing installed: standard error");
    const auto later = std::make_shared<test::RecordingMessagePresenter>();
    setInteractivePresenterFactory([later] { return later; });
    // The scripted No can only come back if the later presenter was asked, and earlyPresenter's
    // count staying at 1 shows the old factory is no longer used.
    later->scriptAnswer(MessageAnswer::No);
    EXPECT_EQ(showMessage("Caption", "Installed later", MessageIcon::Question, MessageButtons::YesNo),
              MessageAnswer::No);
    EXPECT_EQ(later->count(), 1);
    EXPECT_EQ(earlyPresenter->count(), 1);

    // The early factory is put back and the presenter dropped, so the seam is left as the first
    // assertion found it.
    setInteractivePresenterFactory([] { return earlyPresenter; });
    setMessagePresenter(nullptr);
}

TEST(JsonLineMessageLog, WritesOneObjectPerLineWithEscapesAndFirstButton)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("messages.jsonl");
    JsonLineMessageLog log(path);

    EXPECT_EQ(log.present({"Quit error", "Can not call QLXQuit() before QLXInit()",
                           MessageIcon::Exclamation, MessageButtons::OK}),
              MessageAnswer::OK);
    EXPECT_EQ(log.present({"Warning: QLX busy", "busy,\r\"test\"\n\x01 \\ end",
                           MessageIcon::Question, MessageButtons::YesNo}),
              MessageAnswer::Yes);
    // An empty text still gives a "text" key with an empty string.
    EXPECT_EQ(log.present({"c", "", MessageIcon::Information, MessageButtons::YesNoCancel}),
              MessageAnswer::Yes);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // Splitting on line feeds after three lines that each end in one gives four parts, the last
    // empty.
    ASSERT_EQ(lines.size(), 4); // three lines and the empty rest after the last line feed
    EXPECT_EQ(lines[0], "{\"caption\":\"Quit error\",\"text\":\"Can not call QLXQuit() before "
                        "QLXInit()\",\"icon\":\"exclamation\",\"buttons\":\"OK\",\"answer\":\"OK\"}");
    EXPECT_EQ(lines[1], "{\"caption\":\"Warning: QLX busy\",\"text\":\"busy,\\r\\\"test\\\"\\n\\u0001 "
                        "\\\\ end\",\"icon\":\"question\",\"buttons\":\"YesNo\",\"answer\":\"Yes\"}");
    EXPECT_EQ(lines[2], "{\"caption\":\"c\",\"text\":\"\",\"icon\":\"information\",\"buttons\":"
                        "\"YesNoCancel\",\"answer\":\"Yes\"}");
}

TEST(JsonLineMessageLog, DetailsAreAnExtraKeyOnlyWhenGiven)
{
    const UserMessage plain{"Warning", "Failed!", MessageIcon::Warning, MessageButtons::OK};
    UserMessage detailed = plain;
    detailed.details = "\"settings.ini\" is a folder,\r\nnot a file.";
    EXPECT_EQ(JsonLineMessageLog::formatLine(plain, MessageAnswer::OK),
              "{\"caption\":\"Warning\",\"text\":\"Failed!\",\"icon\":\"warning\",\"buttons\":\"OK\",\"answer\":\"OK\"}");
    // The details are escaped like the text and come after the answer key.
    EXPECT_EQ(JsonLineMessageLog::formatLine(detailed, MessageAnswer::OK),
              "{\"caption\":\"Warning\",\"text\":\"Failed!\",\"icon\":\"warning\",\"buttons\":\"OK\",\"answer\":\"OK\","
              "\"details\":\"\\\"settings.ini\\\" is a folder,\\r\\nnot a file.\"}");
}

TEST(JsonLineMessageLog, IsChosenByTheEnvironmentVariable)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("chosen.jsonl");
    // The variable has to be set before the presenter is dropped, so that the next message picks
    // the log. Unsetting and dropping again afterwards keeps later messages out of this file.
    qputenv("QLX_MESSAGE_LOG", path.toLocal8Bit());
    setMessagePresenter(nullptr);
    showMessage("Caption", "Text");
    qunsetenv("QLX_MESSAGE_LOG");
    setMessagePresenter(nullptr);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("{\"caption\":\"Caption\""));
}

TEST(SwallowedException, KeepsTheTextInTheMessageLog)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("swallowed.jsonl");
    struct Case {
        std::exception_ptr exception;
        QString text;
    };
    // A standard exception gives its what() text after the function's name. Both a thrown int and
    // a null exception_ptr give the same unknown-exception text.
    const Case cases[] = {
        {std::make_exception_ptr(std::runtime_error("no room for the curve")),
         "int QLXGetCoordCount(): no room for the curve"},
        {std::make_exception_ptr(42), "int QLXGetCoordCount(): unknown exception"},
        {nullptr, "int QLXGetCoordCount(): unknown exception"},
    };
    qputenv("QLX_MESSAGE_LOG", path.toLocal8Bit());
    for (const Case& c : cases) {
        EXPECT_EQ(swallowedExceptionText("int QLXGetCoordCount()", c.exception), c.text);
        logSwallowedException("int QLXGetCoordCount()", c.exception);
    }
    qunsetenv("QLX_MESSAGE_LOG");

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // Three logged exceptions make three lines and the empty rest. Only the first line is checked
    // in full, with caption Internal error, icon error and OK.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], "{\"caption\":\"Internal error\",\"text\":\"int QLXGetCoordCount(): no room for the curve\","
                        "\"icon\":\"error\",\"buttons\":\"OK\",\"answer\":\"OK\"}");
    EXPECT_TRUE(lines[1].contains("unknown exception"));
}
