// The configuration editor's logic: the three modes, Save and Cancel, the
// name check, the evaluation lists and the parameter rows.
#include "tests/studio/app/EditorFixture.h"

#include "studio/model/UQLXMeasurement.h"

#include <QSignalSpy>

using namespace qlx;
using namespace qlx::studio;
using namespace qlx::studio::test;

namespace {

// Captions of the registered evaluation classes as they appear in the available list. Captions and
// the tests also compare them against GetClassCaption.
const QString TotalSlope = QStringLiteral("Total slope");
const QString MaxForce = QStringLiteral("Max. force & deflection to max.");
const QString TestEvaluation = QStringLiteral("Test evaluation");
// The refusal text expected whenever a name matches an existing configuration.
const QString DuplicateName = QStringLiteral("A configuration with the same name already exists!");

// Each evaluation becomes "class caption/caption". An evaluation with an empty caption yields a
// trailing slash, for example MaxForce + "/".
QStringList Captions(const TQLXMeasurementEvaluationConfiguration& configuration)
{
    QStringList captions;
    for (const auto& evaluation : configuration.Evaluations())
        captions << evaluation->GetClassCaption() + u'/' + evaluation->GetCaption();
    return captions;
}

// The value of the parameter at index 1. For the test evaluation this is the Width row, as the
// parameter rows further down show.
QString Width(const IQLXMeasurementEvaluation& evaluation)
{
    return evaluation.GetParameters().at(1).ParamValue;
}

} // namespace

using ConfigurationEditorTest = EditorFixture;

TEST_F(ConfigurationEditorTest, ListsTheRegisteredCaptionsAndStartsEmpty)
{
    EXPECT_EQ(form.ListBoxAvailableEvaluations.Items,
              (QStringList{"Slope to max.", TotalSlope, MaxForce, TestEvaluation}));
    QString caption;
    // The fixture runs this callback with the open dialog during CreateNewConfiguration. That is
    // why caption is already set when it is checked after the call.
    user = [&](Form& f) {
        caption = f.Caption();
        EXPECT_TRUE(f.EdtConfigurationName.Enabled);
        EXPECT_TRUE(f.EdtConfigurationName.Text.isEmpty());
        EXPECT_TRUE(f.SpeedBtnDisplacementResolution05.Down);
        EXPECT_FALSE(f.SpeedBtnDisplacementResolution01.Down || f.SpeedBtnDisplacementResolution001.Down);
        EXPECT_TRUE(f.ListBoxAddedEvaluations.Items.isEmpty());
        EXPECT_FALSE(f.BitBtnSaveConfiguration.Enabled);
        // Cancelling makes CreateNewConfiguration return false and leave created null.
        f.ModalResult = TModalResult::Cancel;
    };
    std::unique_ptr<TQLXMeasurementEvaluationConfiguration> created;
    EXPECT_FALSE(form.CreateNewConfiguration(created, configurations));
    EXPECT_EQ(created, nullptr);
    EXPECT_EQ(caption, "Create measurement evaluation configuration");
}

TEST_F(ConfigurationEditorTest, SaveIsEnabledByANameAndAnEvaluationTogether)
{
    user = [&](Form& f) {
        struct Step {
            const char* what;
            std::function<void()> act;
            bool saveEnabled;
        };
        // Save is enabled only while the name has text other than blanks and at least one
        // evaluation is added. Each step flips one of the two conditions.
        const Step steps[] = {
            {"a name alone", [&] { TypeName(f, "Pear"); }, false},
            {"and an evaluation", [&] { Add(f, TotalSlope); }, true},
            {"blanks for the name", [&] { TypeName(f, " \t "); }, false},
            {"a name again", [&] { TypeName(f, " x"); }, true},
            {"the last evaluation removed", [&] { SelectAdded(f, 0); f.BitBtnRemoveEvaluationClick(); }, false},
            {"an evaluation again", [&] { Add(f, MaxForce); }, true},
        };
        for (const Step& step : steps) {
            step.act();
            EXPECT_EQ(f.BitBtnSaveConfiguration.Enabled, step.saveEnabled) << step.what;
        }
        TypeName(f, "");
        f.BitBtnSaveConfigurationClick(); // a disabled button cannot close the dialog
        EXPECT_EQ(f.ModalResult, TModalResult::None);
        TypeName(f, "Pear");
        f.BitBtnSaveConfigurationClick();
    };
    std::unique_ptr<TQLXMeasurementEvaluationConfiguration> created;
    ASSERT_TRUE(form.CreateNewConfiguration(created, configurations));
    // The name typed last and only MaxForce remain, because TotalSlope was removed before MaxForce
    // was added.
    EXPECT_EQ(created->Name(), "Pear");
    EXPECT_EQ(Captions(*created), QStringList{MaxForce + "/"});
    EXPECT_EQ(messages->count(), 0);
}

TEST_F(ConfigurationEditorTest, LeavingTheNameFieldRefusesTheNameOfAnotherConfigurationInAnyCase)
{
    struct Case {
        const char* typed;
        bool refused;
        const char* fieldAfterwards;
    };
    // The duplicate check ignores case and surrounding blanks, and the field is trimmed whether or
    // not the name is refused, so "  apple " becomes "apple". "Tests" passes because only a whole
    // name matches.
    const Case cases[] = {
        {"TEST", true, "TEST"},
        {"  apple ", true, "apple"},
        {"Tests", false, "Tests"},
        {"  Quince\t", false, "Quince"},
    };
    for (const Case& c : cases) {
        messages->clear();
        user = [&](Form& f) {
            // "Pear" is accepted first, so a refused name can be seen to leave the working
            // configuration at the last accepted name.
            TypeName(f, "Pear");
            f.EdtConfigurationNameExit();
            // The spy is created after the first exit so that accepting "Pear" is not counted as a
            // refusal.
            QSignalSpy refusals(&f, &Form::ConfigurationNameRefused);
            TypeName(f, QString::fromUtf8(c.typed));
            f.EdtConfigurationNameExit();
            EXPECT_EQ(f.EdtConfigurationName.Text, c.fieldAfterwards) << c.typed;
            EXPECT_EQ(f.WorkingConfiguration().Name(), c.refused ? "Pear" : c.fieldAfterwards) << c.typed;
            EXPECT_EQ(refusals.count(), c.refused ? 1 : 0) << c.typed;
            f.ModalResult = TModalResult::Cancel;
        };
        std::unique_ptr<TQLXMeasurementEvaluationConfiguration> created;
        form.CreateNewConfiguration(created, configurations);
        // A refusal shows exactly one error message with only an OK button.
        ASSERT_EQ(messages->count(), c.refused ? 1 : 0) << c.typed;
        if (c.refused) {
            const UserMessage shown = messages->shown()[0];
            EXPECT_EQ(shown.text, DuplicateName);
            EXPECT_EQ(shown.icon, MessageIcon::Error);
            EXPECT_EQ(shown.buttons, MessageButtons::OK);
        }
    }
}

TEST_F(ConfigurationEditorTest, CaseIsFoldedByTheUsersLocale)
{
    // The list holds just one configuration, named with the dotless ı, so the outcome depends only
    // on how "ILIK" is case-folded.
    configurations.Clear();
    auto configuration = std::make_unique<TQLXMeasurementConfiguration>();
    configuration->MeasurementEvaluation().SetName(QStringLiteral("ılık"));
    configurations.Add(std::move(configuration));
    const auto refusedUnder = [&](QLocale::Language language) {
        ScopedLocale locale(language);
        messages->clear();
        user = [](Form& f) {
            TypeName(f, QStringLiteral("ILIK"));
            f.EdtConfigurationNameExit();
            f.ModalResult = TModalResult::Cancel;
        };
        std::unique_ptr<TQLXMeasurementEvaluationConfiguration> created;
        form.CreateNewConfiguration(created, configurations);
        // A name counts as refused when exactly one message was shown.
        return messages->count() == 1;
    };
    // A Turkish user's dotless ı is the small letter of I; elsewhere i is.
    EXPECT_TRUE(refusedUnder(QLocale::Turkish));
    EXPECT_FALSE(refusedUnder(QLocale::English));
}

TEST_F(ConfigurationEditorTest, SaveChecksANameThatWasNeverLeftAndTakesTheMemo)
{
    user = [&](Form& f) {
        Add(f, TotalSlope);
        TypeName(f, "Test"); // saved by keyboard: the field was never left
        f.BitBtnSaveConfigurationClick();
        // Save runs the duplicate check itself: the dialog stays open and shows DuplicateName.
        EXPECT_EQ(f.ModalResult, TModalResult::None);
        ASSERT_EQ(messages->count(), 1);
        EXPECT_EQ(messages->shown()[0].text, DuplicateName);

        TypeName(f, " Test 2 ");
        // The memo lines are joined with "\r\n" into Comment, and the name is trimmed on save, as
        // the checks after the call show.
        f.MemoComment.Lines = QStringList{"first", "second"};
        f.BitBtnSaveConfigurationClick();
        EXPECT_EQ(f.ModalResult, TModalResult::Save);
    };
    std::unique_ptr<TQLXMeasurementEvaluationConfiguration> created;
    ASSERT_TRUE(form.CreateNewConfiguration(created, configurations));
    EXPECT_EQ(created->Name(), "Test 2");
    EXPECT_EQ(created->Comment(), "first\r\nsecond");
    EXPECT_EQ(messages->count(), 1);
}

TEST_F(ConfigurationEditorTest, ANameFilesCannotHoldIsTheMainWindowsBusiness)
{
    // The editor saves each of these names verbatim, with no file-name check.
    for (const char* name : {"..", ".", "<>|"}) {
        user = [&](Form& f) {
            Add(f, TotalSlope);
            TypeName(f, QString::fromUtf8(name));
            f.BitBtnSaveConfigurationClick();
        };
        std::unique_ptr<TQLXMeasurementEvaluationConfiguration> created;
        ASSERT_TRUE(form.CreateNewConfiguration(created, configurations)) << name;
        EXPECT_EQ(created->Name(), name);
    }
}

TEST_F(ConfigurationEditorTest, ResolutionButtonsAreExclusiveAndSetTheSpacing)
{
    struct Case {
        TSpeedButtonControl Form::*button;
        TDisplacementResolution expected;
    };
    const Case cases[] = {
        {&Form::SpeedBtnDisplacementResolution01, dr01},
        {&Form::SpeedBtnDisplacementResolution001, dr001},
        {&Form::SpeedBtnDisplacementResolution001, dr001}, // the pressed one again
        {&Form::SpeedBtnDisplacementResolution05, dr05},
    };
    user = [&](Form& f) {
        for (const Case& c : cases) {
            f.SpeedBtnDisplacementResolutionClick(f.*c.button);
            EXPECT_EQ(f.WorkingConfiguration().DisplacementResolution(), c.expected);
            // After each click exactly the clicked resolution button is down.
            for (auto button : {&Form::SpeedBtnDisplacementResolution05, &Form::SpeedBtnDisplacementResolution01,
                                &Form::SpeedBtnDisplacementResolution001})
                EXPECT_EQ((f.*button).Down, button == c.button);
        }
        f.ModalResult = TModalResult::Cancel;
    };
    std::unique_ptr<TQLXMeasurementEvaluationConfiguration> created;
    form.CreateNewConfiguration(created, configurations);
}

TEST_F(ConfigurationEditorTest, AddAndRemoveNeedASelectionAndTellOtherwise)
{
    user = [&](Form& f) {
        // With nothing selected, Add and Remove each show an information message and change
        // nothing.
        f.BitBtnAddEvaluationClick();
        f.BitBtnRemoveEvaluationClick();
        EXPECT_TRUE(f.ListBoxAddedEvaluations.Items.isEmpty());

        Add(f, TotalSlope);
        Add(f, MaxForce);
        Add(f, TotalSlope);
        EXPECT_EQ(f.ListBoxAddedEvaluations.Items, (QStringList{TotalSlope, MaxForce, TotalSlope}));
        // The item added last is selected, here index 2.
        EXPECT_EQ(f.ListBoxAddedEvaluations.ItemIndex, 2);
        SelectAdded(f, 1);
        f.BitBtnRemoveEvaluationClick();
        EXPECT_EQ(f.ListBoxAddedEvaluations.Items, (QStringList{TotalSlope, TotalSlope}));
        // Removing clears the selection and empties the parameter rows.
        EXPECT_FALSE(f.ListBoxAddedEvaluations.HasSelection());
        EXPECT_TRUE(f.ListViewEvaluationParameterInformation.Rows.isEmpty());
        // With no selection left, this Remove produces the third message.
        f.BitBtnRemoveEvaluationClick();
        f.ModalResult = TModalResult::Cancel;
    };
    std::unique_ptr<TQLXMeasurementEvaluationConfiguration> created;
    form.CreateNewConfiguration(created, configurations);
    QStringList texts;
    for (const UserMessage& message : messages->shown()) {
        EXPECT_EQ(message.icon, MessageIcon::Information);
        texts << message.text;
    }
    EXPECT_EQ(texts, (QStringList{"No element to add from list of available evaluations selected!",
                                  "No element to delete from list of added evaluations selected!",
                                  "No element to delete from list of added evaluations selected!"}));
}

TEST_F(ConfigurationEditorTest, AddingBeyondTheBoundTellsItAndAddsNothing)
{
    user = [&](Form& f) {
        // Filling the list up to the bound shows no message.
        for (int i = 0; i < MaxEvaluationsPerConfiguration; ++i)
            Add(f, TotalSlope);
        EXPECT_TRUE(messages->shown().isEmpty());
        // One add beyond the bound is refused with a single information message, and the last item
        // stays TotalSlope.
        Add(f, MaxForce);
        EXPECT_EQ(f.ListBoxAddedEvaluations.Items.size(), MaxEvaluationsPerConfiguration);
        EXPECT_EQ(f.ListBoxAddedEvaluations.Items.back(), TotalSlope);
        f.ModalResult = TModalResult::Cancel;
    };
    std::unique_ptr<TQLXMeasurementEvaluationConfiguration> created;
    form.CreateNewConfiguration(created, configurations);
    ASSERT_EQ(messages->count(), 1);
    EXPECT_EQ(messages->shown().front().text, "A configuration holds at most 20 evaluations.");
    EXPECT_EQ(messages->shown().front().icon, MessageIcon::Information);
}

TEST_F(ConfigurationEditorTest, ParameterRowsFollowTheSelectedEvaluation)
{
    using Rows = QList<QStringList>;
    user = [&](Form& f) {
        Add(f, MaxForce);
        // An evaluation without parameters shows a single "-" row. Adding selects the new item, so
        // the rows follow it at once.
        EXPECT_EQ(f.ListViewEvaluationParameterInformation.Rows, Rows{{"-"}});
        Add(f, TestEvaluation);
        EXPECT_EQ(f.ListViewEvaluationParameterInformation.Rows,
                  (Rows{{"Start", "1.0", "kg", "from"}, {"Width", "2", "mm", "span"}}));
        SelectAdded(f, 0);
        EXPECT_EQ(f.ListViewEvaluationParameterInformation.Rows, Rows{{"-"}});
        // Index -1 clears the selection, which empties the rows.
        SelectAdded(f, -1);
        EXPECT_TRUE(f.ListViewEvaluationParameterInformation.Rows.isEmpty());
        f.ModalResult = TModalResult::Cancel;
    };
    std::unique_ptr<TQLXMeasurementEvaluationConfiguration> created;
    form.CreateNewConfiguration(created, configurations);
}

TEST_F(ConfigurationEditorTest, TotalSlopeAddedTwiceRunsTwiceOnAMeasurement)
{
    user = [&](Form& f) {
        TypeName(f, "Twice");
        Add(f, TotalSlope);
        Add(f, TotalSlope);
        f.BitBtnSaveConfigurationClick();
    };
    std::unique_ptr<TQLXMeasurementEvaluationConfiguration> created;
    ASSERT_TRUE(form.CreateNewConfiguration(created, configurations));
    ASSERT_EQ(created->Evaluations().size(), 2u);
    // Adding the same class twice gives two distinct evaluation objects, not one shared object.
    EXPECT_NE(created->Evaluations()[0], created->Evaluations()[1]);

    // Each clone run on this three-point curve must produce a non-empty first value.
    TQLXMeasurement measurement(Curve({{0.0f, 0.0f}, {1.0f, 2.0f}, {2.0f, 4.0f}}));
    for (const auto& evaluation : created->Evaluations())
        measurement.AddEvaluation(evaluation->Clone());
    ASSERT_EQ(measurement.Evaluations().size(), 2u);
    for (const auto& evaluation : measurement.Evaluations()) {
        EXPECT_EQ(evaluation->GetClassCaption(), TotalSlope);
        EXPECT_FALSE(evaluation->GetValues().at(0).Value.Text().isEmpty());
    }
}

TEST_F(ConfigurationEditorTest, FromTemplateCopiesAllButTheNameAndLeavesTheTemplateAlone)
{
    // The template's evaluation pointers are kept so the test can check that the editor did not
    // replace them.
    const TQLXMeasurementEvaluationConfiguration stored = Stored();
    const std::vector<IQLXMeasurementEvaluationPtr> storedEvaluations = stored.Evaluations();
    QString caption;
    user = [&](Form& f) {
        caption = f.Caption();
        EXPECT_TRUE(f.EdtConfigurationName.Text.isEmpty());
        EXPECT_FALSE(f.BitBtnSaveConfiguration.Enabled);
        EXPECT_EQ(f.MemoComment.Lines, (QStringList{"Golden", "from the orchard"}));
        EXPECT_TRUE(f.SpeedBtnDisplacementResolution001.Down);
        EXPECT_EQ(f.ListBoxAddedEvaluations.Items, (QStringList{TotalSlope, TestEvaluation}));
        // The template's own name is refused like any other existing name, so Save keeps the
        // dialog open.
        TypeName(f, "apple"); // the template's own name
        f.BitBtnSaveConfigurationClick();
        EXPECT_EQ(f.ModalResult, TModalResult::None);
        TypeName(f, "Apple copy");
        SelectAdded(f, 0);
        f.BitBtnRemoveEvaluationClick();
        f.SpeedBtnDisplacementResolutionClick(f.SpeedBtnDisplacementResolution01);
        f.BitBtnSaveConfigurationClick();
    };
    std::unique_ptr<TQLXMeasurementEvaluationConfiguration> created;
    ASSERT_TRUE(form.CreateNewConfigurationFromTemplate(created, stored, configurations));
    EXPECT_EQ(caption, "Create measurement evaluation configuration from template");
    EXPECT_EQ(created->Name(), "Apple copy");
    EXPECT_EQ(created->Comment(), "Golden\r\nfrom the orchard");
    EXPECT_EQ(created->DisplacementResolution(), dr01);
    EXPECT_EQ(Captions(*created), QStringList{TestEvaluation + "/Tuned"});
    // The template's parameter value 7 is copied with the evaluation.
    EXPECT_EQ(Width(*created->Evaluations()[0]), "7");

    // Renaming the created evaluation must not reach the template, so the copies are separate
    // objects.
    created->Evaluations()[0]->SetCaption(QStringLiteral("changed later"));
    EXPECT_EQ(stored.Name(), "Apple");
    EXPECT_EQ(stored.DisplacementResolution(), dr001);
    EXPECT_EQ(stored.Evaluations(), storedEvaluations);
    EXPECT_EQ(Captions(stored), (QStringList{TotalSlope + "/Whole curve", TestEvaluation + "/Tuned"}));
}

TEST_F(ConfigurationEditorTest, EditCancelledWithYesLeavesTheConfigurationUntouched)
{
    TQLXMeasurementEvaluationConfiguration edited = Stored();
    const std::vector<IQLXMeasurementEvaluationPtr> evaluations = edited.Evaluations();
    user = [&](Form& f) {
        EXPECT_EQ(f.Caption(), "Edit measurement evaluation configuration");
        // In edit mode the name cannot be changed, and Save is enabled from the start.
        EXPECT_FALSE(f.EdtConfigurationName.Enabled);
        EXPECT_EQ(f.EdtConfigurationName.Text, "Apple");
        EXPECT_TRUE(f.BitBtnSaveConfiguration.Enabled);
        Add(f, MaxForce);
        f.SpeedBtnDisplacementResolutionClick(f.SpeedBtnDisplacementResolution05);
        f.MemoComment.Lines = QStringList{"other"};
        f.MemoCommentExit();
        // Answering No to the question keeps the dialog open. Yes closes it, and EditConfiguration
        // returns false.
        messages->scriptAnswer(MessageAnswer::No);
        f.BitBtnCancelClick();
        EXPECT_EQ(f.ModalResult, TModalResult::None);
        messages->scriptAnswer(MessageAnswer::Yes);
        f.BitBtnCancelClick();
    };
    EXPECT_FALSE(form.EditConfiguration(edited));
    ASSERT_EQ(messages->count(), 2);
    const UserMessage question = messages->shown()[0];
    EXPECT_EQ(question.text, "Do you really want to ignore all changes?");
    EXPECT_EQ(question.icon, MessageIcon::Question);
    EXPECT_EQ(question.buttons, MessageButtons::YesNo);
    // After a cancelled edit, the comment, the resolution and the evaluation pointers are all as
    // they were before.
    EXPECT_EQ(edited.Comment(), "Golden\r\nfrom the orchard");
    EXPECT_EQ(edited.DisplacementResolution(), dr001);
    EXPECT_EQ(edited.Evaluations(), evaluations);
}

TEST_F(ConfigurationEditorTest, EditSavedKeepsCaptionsAndParameterValuesInFreshEvaluations)
{
    TQLXMeasurementEvaluationConfiguration edited = Stored();
    const std::vector<IQLXMeasurementEvaluationPtr> before = edited.Evaluations();
    user = [&](Form& f) {
        Add(f, MaxForce);
        // Index 1 is the stored test evaluation, whose Width row shows its kept value 7.
        SelectAdded(f, 1);
        EXPECT_EQ(f.ListViewEvaluationParameterInformation.Rows.at(1),
                  (QStringList{"Width", "7", "mm", "span"}));
        f.BitBtnSaveConfigurationClick();
    };
    ASSERT_TRUE(form.EditConfiguration(edited));
    EXPECT_EQ(edited.Name(), "Apple");
    EXPECT_EQ(edited.DisplacementResolution(), dr001);
    EXPECT_EQ(Captions(edited), (QStringList{TotalSlope + "/Whole curve", TestEvaluation + "/Tuned", MaxForce + "/"}));
    EXPECT_EQ(Width(*edited.Evaluations()[1]), "7");
    // Saving an edit replaces every earlier evaluation with a new object while keeping its caption
    // and parameters.
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_NE(edited.Evaluations()[i], before[i]) << i;
    EXPECT_EQ(messages->count(), 0);
}
