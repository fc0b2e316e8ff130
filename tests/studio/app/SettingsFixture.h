#pragma once
// The settings dialog's logic over settings with three distinct folders, a
// scripted folder picker, a recording file manager and a scripted history
// server.

#include "studio/app/UAppSettingsForm.h"
#include "studio/app/UQLXStudioSettings.h"
#include "tests/studio/support/FakeDesktop.h"
#include "tests/studio/support/FakeHistoryServer.h"
#include "tests/support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace qlx::studio::test {

class SettingsFixture : public ::testing::Test {
protected:
    static inline const QString Shared = QStringLiteral("/shared/docs/Brenlow/QLXStudio/");
    static inline const QString User = QStringLiteral("/home/lab/docs/Brenlow/QLXStudio/");

    TQLXStudioSettings settings{TKnownFolders{QStringLiteral("/machine/config"), QStringLiteral("/shared/docs"),
                                              QStringLiteral("/home/lab/docs")}};
    FakeFolderPicker picker;
    FakeFileManager fileManager;
    FakeHistoryPage historyPage;
};

} // namespace qlx::studio::test
