#pragma once
// The user around the history window's logic, for tests and benchmarks: the
// messages answered and recorded, the save and folder dialogs, the progress.

#include "studio/app/HistoryBrowser.h"
#include "tests/studio/support/FakeDesktop.h"
#include "tests/support/RecordingMessagePresenter.h"

namespace qlx::studio::test {

struct FakeHistoryUser {
    THistoryBrowser::TParts parts(IHistoryStore& AStore, const QLocale& ALocale, const QString& AFolder)
    {
        return {AStore, messages, saveDialog, folderPicker, progress, {}, ALocale, AFolder};
    }

    qlx::test::RecordingMessagePresenter messages;
    FakeSaveFileDialog saveDialog;
    FakeFolderPicker folderPicker;
    FakeProgress progress;
};

} // namespace qlx::studio::test
