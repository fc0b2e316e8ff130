#pragma once
// What the main window does with the settings file and the workbench's
// folders, each failure told to the user through the message seam with its
// exact text; the program goes on in every case.

#include "studio/app/UQLXStudioSettings.h"

namespace qlx::studio {

// Creates the folder with all missing parents. On failure: the error
// "Failed to create application folder in common application data folder!".
bool CreateAppSettingsFolder(const QString& AFolder);

// Loads the settings. On failure: the warning "Failed to load application
// settings file! Using standard settings." with the reason as its details,
// and the object keeps what it held.
bool LoadSettings(TQLXStudioSettings& ASettings, const QString& AFilename);

// Saves the settings after a change by the user. On failure: the error
// "Failed to save application settings! " followed by the reason.
bool SaveSettings(TQLXStudioSettings& ASettings, const QString& AFilename);

// A save the program makes of its own accord (a fallback for the last active
// configuration name): skipped while the last load failed, so that only a
// change by the user replaces an unreadable file. Else as SaveSettings.
bool SaveSettingsUnlessLoadFailed(TQLXStudioSettings& ASettings, const QString& AFilename);

// Creates the data directory with all missing parents. On failure: the error
// "Failed to create application data folder "<directory>"!".
bool EnsureDataDirectory(const QString& ADataDirectory);

} // namespace qlx::studio
