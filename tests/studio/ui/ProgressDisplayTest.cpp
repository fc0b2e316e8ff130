// The progress dialog behind the seam: it follows the steps, its "Cancel"
// stops the operation, and it goes when the operation ends.
#include "studio/ui/QtProgressDisplay.h"
#include "tests/support/QStringPrinter.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

using qlx::studio::QtProgressDisplay;

// ShowProgress tells the operation whether to go on: it returns true while the dialog runs and
// false once Cancel has been pressed; HideProgress drops the dialog, so the next operation starts
// uncancelled.
TEST(ProgressDisplayTest, FollowsTheStepsStopsOnCancelAndGoesAtTheEnd)
{
    QWidget window;
    QtProgressDisplay progress(&window);
    EXPECT_TRUE(progress.ShowProgress(QStringLiteral("Reading experiment logs"), 1, 4));
    ASSERT_NE(progress.Dialog(), nullptr);
    EXPECT_EQ(progress.Dialog()->parentWidget(), &window);
    EXPECT_EQ(progress.Dialog()->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(progress.ShowProgress(QStringLiteral("Reading experiment logs"), 2, 4));
    EXPECT_EQ(progress.Dialog()->value(), 2);
    EXPECT_EQ(progress.Dialog()->maximum(), 4);
    // The label is the text with "(step of total)" after it.
    EXPECT_EQ(progress.Dialog()->labelText(), "Reading experiment logs (2 of 4)");

    // cancel() does what pressing the dialog's Cancel button does.
    progress.Dialog()->cancel();
    EXPECT_FALSE(progress.ShowProgress(QStringLiteral("Reading experiment logs"), 3, 4));
    progress.HideProgress();
    // After HideProgress there is no dialog, and the next ShowProgress builds a new one.
    EXPECT_EQ(progress.Dialog(), nullptr);

    EXPECT_TRUE(progress.ShowProgress(QStringLiteral("Next"), 1, 2)) << "a new operation starts afresh";
    progress.HideProgress();
}

} // namespace
