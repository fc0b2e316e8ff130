// The guard around every exported function: nothing escapes, the caller
// gets the neutral answer and the swallowed exception's text is kept.
#include "driver/api/ExportGuard.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <new>
#include <stdexcept>

namespace qlx::test {
namespace {

// Stands for an exported counting function: the guard swallows the length_error and returns the
// neutral -1.
int exportedCount()
{
    return api::guarded(-1, []() -> int { throw std::length_error("curve longer than its buffer"); });
}

// Stands for an exported command: the void form of the guard swallows bad_alloc.
void exportedCommand()
{
    api::guarded([] { throw std::bad_alloc(); });
}

TEST(ExceptionGuard, AnswersNeutrallyAndKeepsTheText)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("messages.jsonl");
    // QLX_MESSAGE_LOG sends the library's messages to a file in the temporary folder; it is unset
    // before the file is read so later tests do not write to it.
    qputenv("QLX_MESSAGE_LOG", path.toLocal8Bit());
    EXPECT_EQ(exportedCount(), -1);
    exportedCommand();
    // When nothing is thrown, the function's own value comes back and the neutral value goes
    // unused.
    EXPECT_EQ(api::guarded(5, [] { return 6; }), 6);
    qunsetenv("QLX_MESSAGE_LOG");

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // Two swallowed exceptions give two lines, and the third piece is what follows the final
    // newline.
    ASSERT_EQ(lines.size(), 3) << "one line per swallowed exception";
    // Each text is the function's full signature, then ": " and the exception's what() text.
    EXPECT_TRUE(lines[0].startsWith("{\"caption\":\"Internal error\",\"text\":\"int qlx::test::"));
    EXPECT_TRUE(lines[0].contains("exportedCount(): curve longer than its buffer\"")) << lines[0].constData();
    EXPECT_TRUE(lines[1].contains("exportedCommand(): std::bad_alloc\"")) << lines[1].constData();
}

} // namespace
} // namespace qlx::test
