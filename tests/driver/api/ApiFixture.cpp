/*
 * Points the library's message log into a temporary folder for the whole test program and gives
 * the fixture its record and transcript files.
 */
#include "tests/driver/api/ApiFixture.h"

#include "tests/tools/qlx-sim/SimTranscript.h"

namespace qlx::test {

namespace {
QTemporaryDir* logDir = nullptr;

class LogEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // The folder is not deleted here, so its log stays for every test. A global environment's
        // SetUp runs before any test, so the variable is set before the library's first message.
        logDir = new QTemporaryDir;
        qputenv("QLX_MESSAGE_LOG", logDir->filePath("messages.jsonl").toLocal8Bit());
    }
};
const auto* environment = ::testing::AddGlobalTestEnvironment(new LogEnvironment);
} // namespace

MessageLog& libraryMessages()
{
    // The static is built at the first call, which must come after SetUp has set logDir.
    static MessageLog log(logDir->filePath("messages.jsonl"));
    return log;
}

void ApiFixture::writeRecord(const QString& folder, const QString& port)
{
    ASSERT_TRUE(writeDriverRecord(folder + "/QLX_DLL.CFG", port));
}

QByteArray ApiFixture::receivedCommands() const
{
    return bytesFromPc(dir.filePath("transcript.txt"));
}

} // namespace qlx::test
