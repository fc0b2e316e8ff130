#pragma once
// The experiment log and the summary export as the main window calls them.

#include "studio/exchange/LumoraParameters.h"

#include <memory>
#include <optional>
#include <vector>

namespace qlx::studio {

class TQLXMeasurement;
class TQLXMeasurementConfiguration;
class TQLXStudioSettings;

using TQLXMeasurementSeries = std::vector<std::unique_ptr<TQLXMeasurement>>;

class IMainFormLogging {
public:
    virtual ~IMainFormLogging() = default;
    // Writes the newest measurement of the series to a log file of its own;
    // the first of a series chooses ACurrentLoggingDirectory.
    virtual void LogExperiment(const TQLXMeasurementSeries& ASeries,
                               const TQLXMeasurementConfiguration& AConfiguration,
                               const TQLXStudioSettings& ASettings,
                               const std::optional<TLumoraParameters>& ALumoraParameters,
                               QString& ACurrentLoggingDirectory) = 0;
    // Asks for a file (the dialog opens at AStartFolder) and writes the force
    // curves of the series side by side.
    virtual void ExportSummaryData(const TQLXMeasurementSeries& ASeries, const QString& AStartFolder) = 0;
};

} // namespace qlx::studio
