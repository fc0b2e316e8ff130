#pragma once
// How the main window opens the configuration editor: three modal
// operations, each true when the user saved. The editor's logic
// (UMeasurementEvaluationConfigurationForm.h) implements it, the Qt editor
// (studio/ui/QtConfigurationEditor.h) shows it; main window tests hand in a
// fake that plays the user.

#include "studio/model/UQLXMeasurementConfigurations.h"
#include "studio/model/UQLXMeasurementEvaluationConfiguration.h"

#include <functional>
#include <memory>

namespace qlx::studio {

class IConfigurationEditor {
public:
    // Writes a new configuration when the user saves it, while the editor is
    // still open: false (the user has been told why) keeps it open with
    // everything entered, so nothing typed is lost to a name that gives no
    // file of its own or a full disk.
    using TNewConfigurationWriter = std::function<bool(const TQLXMeasurementEvaluationConfiguration&)>;

    virtual ~IConfigurationEditor() = default;

    // For the next new configuration (not for editing one); none: Save
    // closes the editor at once.
    virtual void SetNewConfigurationWriter(TNewConfigurationWriter AWriter) = 0;

    // A new, empty configuration. Saved: AQLXMeasurementEvaluationConfiguration
    // receives it; AQLXMeasurementConfigurations serve the check of duplicate names.
    virtual bool CreateNewConfiguration(
        std::unique_ptr<TQLXMeasurementEvaluationConfiguration>& AQLXMeasurementEvaluationConfiguration,
        const TQLXMeasurementConfigurations& AQLXMeasurementConfigurations) = 0;

    // A new configuration filled from the template, without a name. The
    // template is never changed.
    virtual bool CreateNewConfigurationFromTemplate(
        std::unique_ptr<TQLXMeasurementEvaluationConfiguration>& AQLXMeasurementEvaluationConfiguration,
        const TQLXMeasurementEvaluationConfiguration& AQLXMeasurementEvaluationConfigurationTemplate,
        const TQLXMeasurementConfigurations& AQLXMeasurementConfigurations) = 0;

    // Edits the configuration (name fixed); it changes only when saved.
    virtual bool EditConfiguration(TQLXMeasurementEvaluationConfiguration& AQLXMeasurementEvaluationConfiguration) = 0;
};

} // namespace qlx::studio
