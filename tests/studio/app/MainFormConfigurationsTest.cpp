// The configuration list: which configuration is active, New, Copy, Edit,
// Del, and the first configuration of an empty data folder.
#include "studio/model/UClassRegister.h"
#include "tests/studio/app/MainFormFixture.h"

#include <QFile>
#include <QSignalSpy>

namespace qlx::studio::test {
namespace {

// The exact question asked when no configuration exists; the tests compare the shown message texts
// with it word for word.
const char* const NoConfigurationQuestion =
    "No configuration found. Create new configuration now? If not the application will be closed.";

// Reads the settings file back into a fresh settings object, so a test sees what the form actually
// wrote to disk, not just what it holds in memory.
QString lastActive(TQLXStudioMainForm& form)
{
    TQLXStudioSettings reread;
    reread.LoadFromFile(form.SettingsFilename());
    return reread.LastActiveQLXMeasurementConfigurationName();
}

// The list is not in writing order: "Pear" is written first but "apple" is listed first.
TEST_F(MainFormTest, TheLastActiveConfigurationIsSelectedElseTheFirst)
{
    writeConfiguration(EvaluationConfiguration("Pear", "M"));
    writeConfiguration(EvaluationConfiguration("apple", "S", dr001), "crisp\r\nsweet");
    // No file holds the configuration named as last active, so the form has to fall back to the
    // first entry of the list.
    form->Settings().SetLastActiveQLXMeasurementConfigurationName("Quince"); // gone meanwhile
    form->Settings().SaveToFile(form->SettingsFilename());
    start();
    EXPECT_EQ(form->ListBoxConfigurations.Items, (QStringList{"apple", "Pear"}));
    EXPECT_EQ(form->ListBoxConfigurations.ItemIndex, 0);
    EXPECT_EQ(form->CategoryPnlConfiguration.Caption, "CONFIGURATION | apple");
    // The fallback is also written back to the settings file, so the missing name no longer stands
    // there.
    EXPECT_EQ(lastActive(*form), "apple");
    ASSERT_TRUE(form->CurrentConfiguration());
    // The configuration's comment, including its CR LF pair, is shown unchanged as the last line
    // of the text pane.
    EXPECT_EQ(form->RichEdtMeasurementParameters.Lines.back().Text, "crisp\r\nsweet");

    // Clicking an entry activates it and saves its name as last active at once, without any
    // further step.
    form->ListBoxConfigurationsClick(1);
    EXPECT_EQ(form->CategoryPnlConfiguration.Caption, "CONFIGURATION | Pear");
    EXPECT_EQ(form->ListBoxConfigurations.ItemIndex, 1);
    EXPECT_EQ(lastActive(*form), "Pear");
    // An index past the end of the list changes neither the active configuration nor the saved
    // name.
    form->ListBoxConfigurationsClick(7); // no such item
    EXPECT_EQ(lastActive(*form), "Pear");
}

TEST_F(MainFormTest, DecliningAFirstConfigurationEndsTheProgram)
{
    // The spy counts the signal, which shows that the end of the program is requested exactly
    // once.
    QSignalSpy terminate(form.get(), &TQLXStudioMainForm::TerminateRequested);
    messages.scriptAnswer(MessageAnswer::No);
    form->QLXConnect();
    // QLXConnect comes before Initialize here as in every test; the question about the empty
    // folder shows up after Initialize.
    form->Initialize();
    EXPECT_EQ(texts(), QStringList{NoConfigurationQuestion});
    EXPECT_TRUE(form->Terminated());
    EXPECT_EQ(terminate.count(), 1);
    EXPECT_EQ(dialogs.editorOpened, 0);
}

TEST_F(MainFormTest, TheFirstConfigurationIsAskedForUntilOneExists)
{
    int attempts = 0;
    // The first "Save" is cancelled and the second hands back a configuration, so the form must
    // ask again after a cancelled editor.
    dialogs.newConfiguration = [&]() -> std::unique_ptr<TQLXMeasurementEvaluationConfiguration> {
        if (++attempts == 1)
            return nullptr; // cancelled
        return EvaluationConfiguration("First", "MT");
    };
    form->QLXConnect();
    form->Initialize();
    // The question is asked once before each of the two editor runs, and a cancel alone does not
    // end the program.
    EXPECT_EQ(texts(), QStringList(2, NoConfigurationQuestion));
    EXPECT_FALSE(form->Terminated());
    EXPECT_EQ(form->ListBoxConfigurations.Items, QStringList{"First"});
    EXPECT_EQ(form->CategoryPnlConfiguration.Caption, "CONFIGURATION | First");
    // The file name is the configuration's name plus ".config", in the data directory.
    EXPECT_TRUE(QFile::exists(dataDirectory + "First.config"));
    EXPECT_EQ(lastActive(*form), "First");
}

TEST_F(MainFormTest, DeletingTheActiveConfigurationActivatesTheFirstRemaining)
{
    writeConfiguration(EvaluationConfiguration("Apple", "M"));
    writeConfiguration(EvaluationConfiguration("Kiwi", "M"));
    writeConfiguration(EvaluationConfiguration("Pear", "M"));
    start();
    form->ListBoxConfigurationsClick(1);
    // Only the first confirmation is scripted as No, so Kiwi survives it; the unscripted second
    // confirmation lets the delete go ahead.
    messages.scriptAnswer(MessageAnswer::No);
    form->BitBtnDeleteConfigurationClick();
    EXPECT_TRUE(QFile::exists(dataDirectory + "Kiwi.config"));

    form->BitBtnDeleteConfigurationClick();
    EXPECT_EQ(texts(), QStringList(2, "Are you sure that you want to delete the current configuration?"));
    EXPECT_FALSE(QFile::exists(dataDirectory + "Kiwi.config"));
    EXPECT_EQ(form->ListBoxConfigurations.Items, (QStringList{"Apple", "Pear"}));
    // The first remaining entry becomes active ("Apple"), not the neighbour of the deleted one
    // ("Pear").
    EXPECT_EQ(form->CategoryPnlConfiguration.Caption, "CONFIGURATION | Apple");
    EXPECT_EQ(lastActive(*form), "Apple");
}

TEST_F(MainFormTest, DeletingTheLastConfigurationAsksForANewOne)
{
    writeConfiguration(EvaluationConfiguration("Apple", "M"));
    start();
    // Yes confirms the delete; No then declines the new configuration, which ends the program just
    // as with an empty data folder.
    messages.scriptAnswer(MessageAnswer::Yes);
    messages.scriptAnswer(MessageAnswer::No);
    form->BitBtnDeleteConfigurationClick();
    EXPECT_EQ(texts(), (QStringList{"Are you sure that you want to delete the current configuration?",
                                    NoConfigurationQuestion}));
    EXPECT_TRUE(form->Terminated());
}

TEST_F(MainFormTest, NewAndCopyWriteAFileAndActivateIt)
{
    writeConfiguration(EvaluationConfiguration("Apple", "MS", dr001));
    start();
    dialogs.newConfiguration = [] { return EvaluationConfiguration("a/b:c", "T"); };
    form->BitBtnNewConfigurationClick();
    // "New" opens the editor without a template.
    EXPECT_EQ(dialogs.lastTemplate, nullptr);
    // "/" and ":" become "_" in the file name, while the list and the caption keep the name as
    // entered.
    EXPECT_TRUE(QFile::exists(dataDirectory + "a_b_c.config"));
    EXPECT_EQ(form->CategoryPnlConfiguration.Caption, "CONFIGURATION | a/b:c");
    EXPECT_EQ(form->ListBoxConfigurations.Items, (QStringList{"a/b:c", "Apple"}));
    EXPECT_EQ(form->ListBoxConfigurations.ItemIndex, 0);

    form->ListBoxConfigurationsClick(1);
    // The address of the active evaluation configuration is kept, so the check below can show that
    // "Copy" passes this very object to the editor as its template.
    const TQLXMeasurementEvaluationConfiguration* active = &form->CurrentConfiguration()->MeasurementEvaluation();
    dialogs.newConfiguration = [] { return EvaluationConfiguration("Apple 2", "MS", dr001); };
    form->BitBtnCopyConfigurationClick();
    EXPECT_EQ(dialogs.lastTemplate, active);
    EXPECT_EQ(form->CategoryPnlConfiguration.Caption, "CONFIGURATION | Apple 2");
    EXPECT_EQ(lastActive(*form), "Apple 2");
    // Neither "New" nor "Copy" shows a message box when it succeeds.
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(MainFormTest, ANewConfigurationNeverTakesAnotherOnesFile)
{
    // "a/b" is stored as "a_b.config", so a new configuration named "a_b" would take over that
    // file.
    writeConfiguration(EvaluationConfiguration("a/b", "M"));
    start();
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {
        {"a_b", "The file \"%1a_b.config\" already holds another configuration."},
        {"???", "The name \"???\" gives no file name of its own."},
        {"..", "The name \"..\" gives no file name of its own."},
        {" / ", "The name \" / \" gives no file name of its own."},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so texts() holds only the message of that case.
        messages.clear();
        dialogs.newConfiguration = [&] { return EvaluationConfiguration(c.name, "M"); };
        form->BitBtnNewConfigurationClick();
        // "%1" in the reason is filled with the data directory; the failed save leaves the list
        // unchanged.
        EXPECT_EQ(texts(), QStringList{"Failed to save new configuration! " + QString(c.reason).arg(dataDirectory)});
        EXPECT_EQ(form->ListBoxConfigurations.Items, QStringList{"a/b"});
    }
}

TEST_F(MainFormTest, EditingSavesTheActiveConfigurationInPlace)
{
    writeConfiguration(EvaluationConfiguration("Apple", "M"));
    start();
    dialogs.editConfiguration = [](TQLXMeasurementEvaluationConfiguration& configuration) {
        configuration.SetComment("firm");
        return true;
    };
    form->BitBtnEditConfigurationClick();
    EXPECT_EQ(form->RichEdtMeasurementParameters.Lines.back().Text, "firm");
    // A fresh register with the built-in evaluations lets the file be loaded on its own, apart
    // from the form.
    TClassRegister classes;
    RegisterBuiltInEvaluations(classes);
    const auto reread = TQLXMeasurementConfiguration::LoadFromFile(dataDirectory + "Apple.config", classes);
    EXPECT_EQ(reread->MeasurementEvaluation().Comment(), "firm");

    QFile::remove(dataDirectory + "Apple.config");
    // A folder now takes the file's path, so the next save of the edited configuration must fail
    // and report it.
    QDir().mkpath(dataDirectory + "Apple.config"); // the file's place is taken
    form->BitBtnEditConfigurationClick();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(texts()[0].startsWith("Failed to save current configuration! ")) << texts()[0].toStdString();
}

TEST_F(MainFormTest, ChangingTheDataFolderInTheSettingsReloadsTheList)
{
    writeConfiguration(EvaluationConfiguration("Apple", "M"));
    start();
    const QString other = folder.path() + "/other/";
    QDir().mkpath(other);
    // Kiwi is written straight into the other folder, which the form does not read until the data
    // directory is changed.
    TQLXMeasurementConfiguration kiwi(EvaluationConfiguration("Kiwi", "M"), std::make_unique<TQLXDeviceConfiguration>());
    kiwi.WriteToFolder(other);

    // The dialog leaves the settings as they are, so the list stays the same.
    dialogs.appSettings = [](TQLXStudioSettings&) {};
    form->BitBtnAppSettingsClick();
    EXPECT_EQ(dialogs.appSettingsFolder, form->AppSettingsFolder());
    EXPECT_EQ(form->ListBoxConfigurations.Items, QStringList{"Apple"});

    // Changing the data directory reloads the list from the new folder and activates its first
    // entry.
    dialogs.appSettings = [&](TQLXStudioSettings& settings) { settings.SetDataDirectory(other); };
    form->BitBtnAppSettingsClick();
    EXPECT_EQ(form->ListBoxConfigurations.Items, QStringList{"Kiwi"});
    EXPECT_EQ(form->CategoryPnlConfiguration.Caption, "CONFIGURATION | Kiwi");
}

} // namespace
} // namespace qlx::studio::test
