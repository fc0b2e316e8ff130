#pragma once
// The "Settings" page (511 x 297): renders a TSettingsFrame and forwards
// the clicks of its switch buttons.

#include "studio/app/USettingsFrame.h"
#include "studio/ui/SettingsPage.h"

class QLabel;

namespace qlx::studio {

class PathLabel;

class SettingsFrameWidget final : public SettingsPage<TSettingsFrame> {
public:
    explicit SettingsFrameWidget(TSettingsFrame& AFrame, QWidget* AParent = nullptr);
    void refresh() override;

private:
    QLabel* LblCustomApplicationDataDirectoryDesc = nullptr;
    PathLabel* LblCustomApplicationDataDirectory = nullptr;
};

} // namespace qlx::studio
