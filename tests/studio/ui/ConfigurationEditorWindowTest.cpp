// The configuration editor's window on the offscreen platform: it shows the
// logic's state with the captions and size of the dialog, and the user's
// clicks and keys reach the handlers.
#include "studio/ui/MeasurementEvaluationConfigurationDialog.h"
#include "studio/ui/QtConfigurationEditor.h"
#include "tests/studio/app/EditorFixture.h"
#include "tests/studio/ui/FocusShown.h"
#include "tests/studio/ui/ModalWindow.h"

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace qlx;
using namespace qlx::studio;
using namespace qlx::studio::test;

namespace {

using Dialog = MeasurementEvaluationConfigurationDialog;

// Looks the entry up by its exact text, then clicks the centre of its visual rectangle in viewport
// coordinates so the selection goes through the list's own mouse handling. If the text is missing,
// the ASSERT leaves only this helper, with the text in the failure message.
void clickEntry(QListWidget* list, const QString& text)
{
    const QList<QListWidgetItem*> items = list->findItems(text, Qt::MatchExactly);
    ASSERT_FALSE(items.isEmpty()) << text.toStdString();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.first()).center());
}

// Finds a push button by its object name and clicks it with the left button. A missing button
// fails with its name and skips the click, because the ASSERT returns from this helper only.
void click(const Dialog& dialog, const char* name)
{
    auto* button = child<QPushButton>(dialog, QString::fromUtf8(name));
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

// Each test registers its actions on the dialog with whileShown before calling the editor method
// that opens it, and reads the captured values only after that call has returned.
class ConfigurationEditorWindowTest : public EditorFixture {
protected:
    // The editor is built from the fixture's evaluation classes and has no parent widget.
    QtConfigurationEditor editor{classes, nullptr};
};

TEST_F(ConfigurationEditorWindowTest, ShowsTheDialogsCaptionsAndCreatesAConfigurationByMouse)
{
    // These are filled inside the callback while the dialog is up, and compared after it has
    // closed.
    QStringList labels, headers;
    QString title, saveHint, cancelHint;
    QSize size;
    QList<QStringList> rows;
    whileShown<Dialog>([&](Dialog& dialog) {
        title = dialog.windowTitle();
        size = dialog.size();
        // The captions are gathered in this fixed order, so the expected list below must keep the
        // same order.
        for (const char* name : {"LblTitle", "LblConfigurationName", "LblComment", "LblDisplacementResolution",
                                 "LblAvailableEvaluations", "LblAddedEvaluations", "LblEvaluationParameterInformation"})
            labels << child<QLabel>(dialog, QString::fromUtf8(name))->text();
        // The header item of the parameter tree holds one caption per column.
        QTreeWidgetItem* header = child<QTreeWidget>(dialog, "ListViewEvaluationParameterInformation")->headerItem();
        for (int column = 0; column < header->columnCount(); ++column)
            headers << header->text(column);
        saveHint = child(dialog, "BitBtnSaveConfiguration")->toolTip();
        cancelHint = child(dialog, "BitBtnCancel")->toolTip();
        // Save starts disabled because no name has been entered yet.
        EXPECT_FALSE(child(dialog, "BitBtnSaveConfiguration")->isEnabled());
        // The 05 resolution button is the one checked when a configuration is new.
        EXPECT_TRUE(child<QPushButton>(dialog, "SpeedBtnDisplacementResolution05")->isChecked());

        // Selecting "Total slope" and then pressing Add moves it to the added evaluations.
        clickEntry(child<QListWidget>(dialog, "ListBoxAvailableEvaluations"), "Total slope");
        click(dialog, "BitBtnAddEvaluation");
        click(dialog, "SpeedBtnDisplacementResolution001");
        // Clicking 001 unchecked 05, so the resolution buttons exclude one another.
        EXPECT_FALSE(child<QPushButton>(dialog, "SpeedBtnDisplacementResolution05")->isChecked());
        // The click gives the name field focus, so the key clicks that follow go into it.
        QTest::mouseClick(child(dialog, "EdtConfigurationName"), Qt::LeftButton);
        QTest::keyClicks(child(dialog, "EdtConfigurationName"), "Pear");
        // Save becomes enabled once a name has been typed and an evaluation has been added.
        EXPECT_TRUE(child(dialog, "BitBtnSaveConfiguration")->isEnabled());
        QTreeWidget* parameters = child<QTreeWidget>(dialog, "ListViewEvaluationParameterInformation");
        // Only the first column of each parameter row is kept; a single row reading "-" is
        // expected.
        for (int row = 0; row < parameters->topLevelItemCount(); ++row)
            rows << QStringList{parameters->topLevelItem(row)->text(0)};
        // Saving closes the dialog, which makes CreateNewConfiguration return true.
        click(dialog, "BitBtnSaveConfiguration");
    });
    std::unique_ptr<TQLXMeasurementEvaluationConfiguration> created;
    // This is the call that shows the dialog modally; the callback runs while it waits.
    ASSERT_TRUE(editor.CreateNewConfiguration(created, configurations));
    EXPECT_EQ(title, "Create measurement evaluation configuration");
    EXPECT_EQ(size, QSize(561, 603));
    EXPECT_EQ(labels, (QStringList{"MEASUREMENT EVALUATION CONFIGURATION", "Configuration name", "Comment",
                                   "Resolution [mm]", "Available evaluations", "Added evaluations",
                                   "Evaluation parameter information"}));
    EXPECT_EQ(headers, (QStringList{"Name", "Value", "Unit", "Description"}));
    EXPECT_EQ(saveHint, "Save measurement configuration");
    EXPECT_EQ(cancelHint, "Ignore changes");
    EXPECT_EQ(rows, QList<QStringList>{{"-"}});
    EXPECT_EQ(created->Name(), "Pear");
    // dr001 is the resolution of the 001 button clicked in the dialog.
    EXPECT_EQ(created->DisplacementResolution(), dr001);
    ASSERT_EQ(created->Evaluations().size(), 1u);
    EXPECT_EQ(created->Evaluations()[0]->GetClassCaption(), "Total slope");
    // A clean creation shows no message to the user.
    EXPECT_EQ(messages->count(), 0);
}

TEST_F(ConfigurationEditorWindowTest, ADuplicateNameIsRefusedOnLeavingAndOnEnter)
{
    // The name typed is one the fixture's configurations already hold, so both refusals show the
    // same duplicate message.
    bool focusBack = false, stillOpen = false;
    QString selected;
    whileShown<Dialog>([&](Dialog& dialog) {
        clickEntry(child<QListWidget>(dialog, "ListBoxAvailableEvaluations"), "Slope to max.");
        click(dialog, "BitBtnAddEvaluation");
        // The dialog has to be the active window on the offscreen platform, or setFocus and
        // hasFocus would not reflect the keyboard focus.
        QApplication::setActiveWindow(&dialog);
        auto* name = child<QLineEdit>(dialog, "EdtConfigurationName");
        name->setFocus();
        QTest::keyClicks(name, "APPLE");
        QTest::keyClick(name, Qt::Key_Tab); // on to the memo: the field is left
        // Processing events lets the focus change and the refusal it triggers run before focus and
        // selection are read.
        QApplication::processEvents();
        focusBack = name->hasFocus();
        // The refused text is selected as a whole, so the user can type over it.
        selected = name->selectedText();
        // Return with focus still in the field triggers Save. It is refused again, which is the
        // second message, and the dialog stays open.
        QTest::keyClick(name, Qt::Key_Return); // Save by keyboard, never leaving the field
        stillOpen = dialog.isVisible();
        // The answer must be scripted before Escape, because the question about ignoring changes
        // is asked while the key is handled.
        messages->scriptAnswer(MessageAnswer::Yes);
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    std::unique_ptr<TQLXMeasurementEvaluationConfiguration> created;
    // The dialog ended by cancel, so nothing is created.
    EXPECT_FALSE(editor.CreateNewConfiguration(created, configurations));
    EXPECT_TRUE(focusBack);
    EXPECT_EQ(selected, "APPLE");
    EXPECT_TRUE(stillOpen);
    QStringList texts;
    // The messages are compared in the order they were shown: two refusals, then the cancel
    // question.
    for (const UserMessage& message : messages->shown())
        texts << message.text;
    EXPECT_EQ(texts, (QStringList{"A configuration with the same name already exists!",
                                  "A configuration with the same name already exists!",
                                  "Do you really want to ignore all changes?"}));
}

TEST_F(ConfigurationEditorWindowTest, EditShowsTheConfigurationAndCancelAsksFirst)
{
    // Stored() comes from the fixture; the dialog edits this copy.
    TQLXMeasurementEvaluationConfiguration edited = Stored();
    bool nameEnabled = true, openAfterNo = false;
    QString comment;
    QStringList added;
    whileShown<Dialog>([&](Dialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Edit measurement evaluation configuration");
        // An existing configuration's name cannot be changed while editing.
        nameEnabled = child(dialog, "EdtConfigurationName")->isEnabled();
        comment = child<QPlainTextEdit>(dialog, "MemoComment")->toPlainText();
        auto* list = child<QListWidget>(dialog, "ListBoxAddedEvaluations");
        for (int row = 0; row < list->count(); ++row)
            added << list->item(row)->text();
        // Selecting an added evaluation fills the parameter tree; its second row shows the value 7
        // in the value column.
        clickEntry(list, "Test evaluation");
        EXPECT_EQ(child<QTreeWidget>(dialog, "ListViewEvaluationParameterInformation")->topLevelItem(1)->text(1), "7");
        click(dialog, "BitBtnRemoveEvaluation");
        // No keeps the dialog open after the first Cancel, and Yes lets the second Cancel close
        // it.
        messages->scriptAnswer(MessageAnswer::No);
        click(dialog, "BitBtnCancel");
        openAfterNo = dialog.isVisible();
        messages->scriptAnswer(MessageAnswer::Yes);
        click(dialog, "BitBtnCancel");
    });
    // A cancelled edit returns false.
    EXPECT_FALSE(editor.EditConfiguration(edited));
    EXPECT_FALSE(nameEnabled);
    EXPECT_EQ(comment, "Golden\nfrom the orchard");
    EXPECT_EQ(added, (QStringList{"Total slope", "Test evaluation"}));
    EXPECT_TRUE(openAfterNo);
    // The removal made in the dialog did not reach the configuration, because the edit was
    // cancelled.
    EXPECT_EQ(edited.Evaluations().size(), 2u);
}

// As a screen reader or desktop automation fills the fields: through the
// accessibility interface, which sets the text whole.
TEST_F(ConfigurationEditorWindowTest, TextSetThroughTheAccessibilityInterfaceReachesTheEditor)
{
    bool saveEnabled = false;
    QString nameShown;
    whileShown<Dialog>([&](Dialog& dialog) {
        clickEntry(child<QListWidget>(dialog, "ListBoxAvailableEvaluations"), "Total slope");
        click(dialog, "BitBtnAddEvaluation");
        auto* name = child<QLineEdit>(dialog, "EdtConfigurationName");
        // The line edit's accessible interface gives text editing by position, as assistive tools
        // use it.
        QAccessibleEditableTextInterface* nameText = QAccessible::queryAccessibleInterface(name)->editableTextInterface();
        QAccessibleEditableTextInterface* commentText =
            QAccessible::queryAccessibleInterface(child(dialog, "MemoComment"))->editableTextInterface();
        // Both interfaces must exist, or the edits below could not be made.
        ASSERT_TRUE(nameText && commentText);
        // Worked trace: inserting gives "Pearx", deleting the range 4 to 5 removes the x to give
        // "Pear", and replacing 0 to 4 gives "Quince".
        nameText->insertText(0, "Pearx");
        nameText->deleteText(4, 5);
        nameText->replaceText(0, 4, "Quince");
        commentText->insertText(0, "firm\nround");
        // Processing events lets the editor handle the text changes before Save's state and the
        // shown text are read.
        QApplication::processEvents();
        saveEnabled = child(dialog, "BitBtnSaveConfiguration")->isEnabled();
        nameShown = name->text();
        click(dialog, "BitBtnSaveConfiguration");
    });
    std::unique_ptr<TQLXMeasurementEvaluationConfiguration> created;
    ASSERT_TRUE(editor.CreateNewConfiguration(created, configurations));
    EXPECT_TRUE(saveEnabled);
    EXPECT_EQ(nameShown, "Quince") << "not wiped by the next render";
    EXPECT_EQ(created->Name(), "Quince");
    // The stored comment may separate its lines with CRLF, so it is normalised to LF before the
    // comparison.
    EXPECT_EQ(QString(created->Comment()).replace("\r\n", "\n"), "firm\nround") << "the lines as the file keeps them";
}

// A new configuration whose file cannot be written ("Apple_test" where
// "Apple/test" holds that file name) keeps the editor open with everything
// entered; the writer has said why.
TEST_F(ConfigurationEditorWindowTest, ANewConfigurationThatCannotBeWrittenKeepsTheEditorOpenWithItsInput)
{
    QStringList written;
    // The writer hook takes the place of writing the file; it records each name it is asked to
    // write.
    editor.SetNewConfigurationWriter([&](const TQLXMeasurementEvaluationConfiguration& configuration) {
        written << configuration.Name();
        // The first call returns false and every later call returns true.
        return written.size() > 1; // the first write fails
    });
    bool openAfterRefusal = false;
    QString nameAfter, commentAfter;
    int addedAfter = 0;
    whileShown<Dialog>([&](Dialog& dialog) {
        clickEntry(child<QListWidget>(dialog, "ListBoxAvailableEvaluations"), "Total slope");
        click(dialog, "BitBtnAddEvaluation");
        QTest::mouseClick(child(dialog, "EdtConfigurationName"), Qt::LeftButton);
        QTest::keyClicks(child(dialog, "EdtConfigurationName"), "Apple_test");
        // The comment is set directly; only the name goes through typed keys.
        child<QPlainTextEdit>(dialog, "MemoComment")->setPlainText("cold store 3");
        // The first Save is refused by the writer, and the dialog stays open with name, comment
        // and evaluation intact.
        click(dialog, "BitBtnSaveConfiguration");
        openAfterRefusal = dialog.isVisible();
        nameAfter = child<QLineEdit>(dialog, "EdtConfigurationName")->text();
        commentAfter = child<QPlainTextEdit>(dialog, "MemoComment")->toPlainText();
        addedAfter = child<QListWidget>(dialog, "ListBoxAddedEvaluations")->count();
        click(dialog, "BitBtnSaveConfiguration"); // the write works now
    });
    std::unique_ptr<TQLXMeasurementEvaluationConfiguration> created;
    ASSERT_TRUE(editor.CreateNewConfiguration(created, configurations));
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_EQ(nameAfter, "Apple_test");
    EXPECT_EQ(commentAfter, "cold store 3");
    EXPECT_EQ(addedAfter, 1);
    // Both attempts passed the same configuration name to the writer.
    EXPECT_EQ(written, (QStringList{"Apple_test", "Apple_test"}));
    EXPECT_EQ(created->Name(), "Apple_test");
    EXPECT_EQ(created->Comment(), "cold store 3");
}

TEST_F(ConfigurationEditorWindowTest, EveryButtonShowsTheKeyboardFocus)
{
    QStringList unchanged;
    whileShown<Dialog>([&](Dialog& dialog) {
        clickEntry(child<QListWidget>(dialog, "ListBoxAvailableEvaluations"), "Total slope");
        // The FocusShown helper lists buttons by its own check; an empty list is expected.
        unchanged = ButtonsNotShowingTheirFocus(dialog);
        messages->scriptAnswer(MessageAnswer::Yes); // should it ask before the changes go
        // Rejecting ends the dialog, so CreateNewConfiguration returns false.
        dialog.reject();
    });
    std::unique_ptr<TQLXMeasurementEvaluationConfiguration> created;
    EXPECT_FALSE(editor.CreateNewConfiguration(created, configurations));
    EXPECT_EQ(unchanged, QStringList());
}
