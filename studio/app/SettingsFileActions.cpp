/*
 * Creates the settings and data folders and loads and saves the settings file. Each failure
 * becomes one message to the user and a false result, instead of an exception. The folder checks
 * share MakeFolder and the errors share ShowError. The load warning goes through the presenter so
 * that it can carry the exception text as its details.
 */
#include "studio/app/SettingsFileActions.h"

#include "common/MessageSeam.h"

#include <QDir>
#include <QFileInfo>
#include <exception>

namespace qlx::studio {
namespace {

// An existing folder, or one made now with its parents.
bool MakeFolder(const QString& AFolder)
{
    // An existing folder is accepted without calling mkpath; otherwise mkpath creates any missing
    // parents as well.
    return QFileInfo(AFolder).isDir() || QDir().mkpath(AFolder);
}

void ShowError(const QString& AText)
{
    showMessage(QStringLiteral("Error"), AText, MessageIcon::Error);
}

} // namespace

bool CreateAppSettingsFolder(const QString& AFolder)
{
    if (MakeFolder(AFolder))
        return true;
    ShowError(QStringLiteral("Failed to create application folder in common application data folder!"));
    return false;
}

bool LoadSettings(TQLXStudioSettings& ASettings, const QString& AFilename)
{
    try {
        ASettings.LoadFromFile(AFilename);
        return true;
    } catch (const std::exception& error) {
        // The text stays the same for every cause; the details tell which.
        messagePresenter().present({QStringLiteral("Warning"),
                                    QStringLiteral("Failed to load application settings file! Using standard settings."),
                                    MessageIcon::Warning, MessageButtons::OK, QString::fromUtf8(error.what())});
        // The caller learns from false that the settings object was not replaced from the file.
        return false;
    }
}

bool SaveSettings(TQLXStudioSettings& ASettings, const QString& AFilename)
{
    try {
        ASettings.SaveToFile(AFilename);
        return true;
    } catch (const std::exception& error) {
        // Here the reason is part of the message text itself, not its details as in the load
        // warning.
        ShowError(QStringLiteral("Failed to save application settings! ") + QString::fromUtf8(error.what()));
        return false;
    }
}

bool SaveSettingsUnlessLoadFailed(TQLXStudioSettings& ASettings, const QString& AFilename)
{
    // While LoadFailed is true, nothing is written and the result is true, so callers see no
    // failure.
    return ASettings.LoadFailed() || SaveSettings(ASettings, AFilename);
}

bool EnsureDataDirectory(const QString& ADataDirectory)
{
    if (MakeFolder(ADataDirectory))
        return true;
    // The folder's path is quoted in the message, so the user can see which one failed.
    ShowError(QStringLiteral("Failed to create application data folder \"%1\"!").arg(ADataDirectory));
    return false;
}

} // namespace qlx::studio
