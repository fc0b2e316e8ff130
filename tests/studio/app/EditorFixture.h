#pragma once
// The configuration editor's logic with the built-in evaluations and one
// with parameters registered, two configurations loaded, and a user who
// acts while the dialog is shown.

#include "studio/app/UMeasurementEvaluationConfigurationForm.h"
#include "studio/model/UClassRegister.h"
#include "studio/model/UQLXMeasurementTotalSlopeEvaluation.h"
#include "tests/studio/model/ModelTestSupport.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/RecordingMessagePresenter.h"

#include <gtest/gtest.h>

namespace qlx::studio::test {

class EditorFixture : public ::testing::Test {
protected:
    using Form = TMeasurementEvaluationConfigurationForm;

    static TClassRegister Classes()
    {
        TClassRegister classes;
        RegisterBuiltInEvaluations(classes);
        classes.RegisterClass(TTestParameterEvaluation::GetClassCaptionStatic(),
                              TQLXMeasurementEvaluationClassRef::Of<TTestParameterEvaluation>());
        return classes;
    }

    EditorFixture()
    {
        for (const char* name : {"test", "Apple"}) {
            auto configuration = std::make_unique<TQLXMeasurementConfiguration>();
            configuration->MeasurementEvaluation().SetName(QString::fromUtf8(name));
            configurations.Add(std::move(configuration));
        }
    }

    // A configuration as a file gives it: a caption on each evaluation and
    // parameter values other than the defaults.
    static TQLXMeasurementEvaluationConfiguration Stored()
    {
        TQLXMeasurementEvaluationConfiguration stored;
        stored.SetName(QStringLiteral("Apple"));
        stored.SetComment(QStringLiteral("Golden\r\nfrom the orchard"));
        stored.SetDisplacementResolution(dr001);
        auto slope = std::make_shared<TQLXMeasurementTotalSlopeEvaluation>();
        slope->SetCaption(QStringLiteral("Whole curve"));
        auto tuned = std::make_shared<TTestParameterEvaluation>();
        tuned->SetCaption(QStringLiteral("Tuned"));
        tuned->SetParameter(QStringLiteral("Width"), QStringLiteral("7"));
        stored.Evaluations() = {slope, tuned};
        return stored;
    }

    // What the user does while the dialog is up.
    static void TypeName(Form& f, const QString& text)
    {
        f.EdtConfigurationName.Text = text;
        f.EdtConfigurationNameChange();
    }
    static void Add(Form& f, const QString& caption)
    {
        f.ListBoxAvailableEvaluations.ItemIndex = int(f.ListBoxAvailableEvaluations.Items.indexOf(caption));
        f.BitBtnAddEvaluationClick();
    }
    static void SelectAdded(Form& f, int index)
    {
        f.ListBoxAddedEvaluations.ItemIndex = index;
        f.ListBoxAddedEvaluationsClick();
    }

    TClassRegister classes = Classes();
    TQLXMeasurementConfigurations configurations{classes};
    qlx::test::ScopedRecordingPresenter messages;
    std::function<void(Form&)> user;
    Form form{classes, [this](Form& f) {
                  if (user)
                      user(f);
              }};
};

} // namespace qlx::studio::test
