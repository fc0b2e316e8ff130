#pragma once
// The "Logging" page (511 x 297): renders a TLoggingFrame and forwards the
// clicks of its buttons and of the logging path.

#include "studio/app/ULoggingFrame.h"
#include "studio/ui/SettingsPage.h"

namespace qlx::studio {

class PathLabel;

class LoggingFrameWidget final : public SettingsPage<TLoggingFrame> {
public:
    explicit LoggingFrameWidget(TLoggingFrame& AFrame, QWidget* AParent = nullptr);
    void refresh() override;

private:
    PathLabel* LblLoggingDirectory = nullptr;
};

} // namespace qlx::studio
