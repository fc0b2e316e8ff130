/*
 * Reads and writes the workbench settings as an INI document with the sections DATA, DEVICE,
 * EVALUATION, SERVICE and HISTORY. Loading reads the whole file first and only then sets fields,
 * so a failed read changes none of them. The data directory option is applied before the other
 * keys because their defaults come from the directory it yields. Saving reads the existing file
 * again, overwrites only the keys this class owns and writes the document back, so other keys in
 * the file survive. FLoadFailed is set when a load throws and cleared by the next successful load
 * or save.
 */
#include "studio/app/UQLXStudioSettings.h"

#include "studio/app/IniFile.h"

#include <QFile>

namespace qlx::studio {
namespace {

const QString SectionData = QStringLiteral("DATA");
const QString SectionDevice = QStringLiteral("DEVICE");
const QString SectionEvaluation = QStringLiteral("EVALUATION");
const QString SectionService = QStringLiteral("SERVICE");
const QString KeyDataDirectoryOption = QStringLiteral("DataDirectoryOption");
const QString KeyCustomDataDirectory = QStringLiteral("CustomDataDirectory");
const QString KeyLastActive = QStringLiteral("LastActiveQLXMeasurementConfigurationName");
const QString KeyFruitsToMeasure = QStringLiteral("FruitsToMeasure");
const QString KeyShowLinearRegression = QStringLiteral("ShowLinearRegression");
const QString KeyLogExperiments = QStringLiteral("LogExperiments");
const QString KeyLoggingDirectory = QStringLiteral("LoggingDirectory");
const QString KeySplitBatches = QStringLiteral("SplitBatches");
const QString LogSubfolder = QStringLiteral("log/");
const QString SectionHistory = QStringLiteral("HISTORY");
const QString KeyHistoryLocation = QStringLiteral("Location");
const QString KeyHistoryHost = QStringLiteral("Host");
const QString KeyHistoryPort = QStringLiteral("Port");
const QString KeyHistoryDatabase = QStringLiteral("Database");
const QString KeyHistoryUser = QStringLiteral("User");
const QString KeyHistoryTlsMode = QStringLiteral("TlsMode");
const QString KeyHistoryCaFile = QStringLiteral("CaFile");
const QString KeyHistoryStation = QStringLiteral("Station");
const QString LocationServer = QStringLiteral("Server");
const QString LocationLocal = QStringLiteral("Local");

// A value that is no port reads as the default port.
THistorySettings ReadHistorySettings(const IniDocument& AIni)
{
    THistorySettings history;
    const THistoryServerSettings defaults;
    // A missing key, an empty value and any word other than "Server" (in any case, spaces trimmed)
    // all mean Local.
    const QString location = AIni.ReadString(SectionHistory, KeyHistoryLocation, LocationLocal).trimmed();
    history.Location = location.compare(LocationServer, Qt::CaseInsensitive) == 0 ? THistoryLocation::Server
                                                                                 : THistoryLocation::Local;
    THistoryServerSettings& server = history.Server;
    server.Host = AIni.ReadString(SectionHistory, KeyHistoryHost, defaults.Host).trimmed();
    const std::int32_t port = AIni.ReadInteger(SectionHistory, KeyHistoryPort, defaults.Port);
    // Zero, negative values and values above 65535, such as 70000, fall back to the default port.
    server.Port = port >= 1 && port <= 65535 ? port : defaults.Port;
    server.Database = AIni.ReadString(SectionHistory, KeyHistoryDatabase, defaults.Database).trimmed();
    server.User = AIni.ReadString(SectionHistory, KeyHistoryUser, defaults.User).trimmed();
    // When TlsModeFromName gives no value for the stored name, the default TLS mode is used.
    server.TlsMode = TlsModeFromName(AIni.ReadString(SectionHistory, KeyHistoryTlsMode, QString())).value_or(defaults.TlsMode);
    server.CaFile = AIni.ReadString(SectionHistory, KeyHistoryCaFile, defaults.CaFile);
    history.Station = AIni.ReadString(SectionHistory, KeyHistoryStation, QString()).trimmed();
    return history;
}

// Once the section has a Location key, or any value differs from the defaults, all eight keys are
// written, so switching back to Local keeps the server fields in the file.
void WriteHistorySettings(IniDocument& AIni, const THistorySettings& AHistory)
{
    // A file of a user who never chose a server stays as it was.
    if (AHistory == THistorySettings() && !AIni.Value(SectionHistory, KeyHistoryLocation))
        return;
    const THistoryServerSettings& server = AHistory.Server;
    AIni.WriteString(SectionHistory, KeyHistoryLocation,
                     AHistory.Location == THistoryLocation::Server ? LocationServer : LocationLocal);
    AIni.WriteString(SectionHistory, KeyHistoryHost, server.Host);
    AIni.WriteInteger(SectionHistory, KeyHistoryPort, server.Port);
    AIni.WriteString(SectionHistory, KeyHistoryDatabase, server.Database);
    AIni.WriteString(SectionHistory, KeyHistoryUser, server.User);
    AIni.WriteString(SectionHistory, KeyHistoryTlsMode, TlsModeName(server.TlsMode));
    AIni.WriteString(SectionHistory, KeyHistoryCaFile, server.CaFile);
    AIni.WriteString(SectionHistory, KeyHistoryStation, AHistory.Station);
}

} // namespace

TQLXStudioSettings::TQLXStudioSettings(TKnownFolders AFolders)
    : FFolders(std::move(AFolders))
{
    // Derives FDataDirectory from the shared documents folder; the logging directory below is
    // built from it, so this call must come first.
    SetDataDirectoryOption(ddoShared);
    // Later calls to SetDataDirectoryOption do not update this path.
    FLoggingDirectory = FDataDirectory + LogSubfolder;
}

void TQLXStudioSettings::SetDataDirectoryOption(std::int32_t AValue)
{
    FDataDirectoryOption = AValue;
    // ddoCustom also gets the shared documents folder here; LoadFromFile and the settings frame
    // replace it with the custom path afterwards.
    FDataDirectory = StudioFolderBelow(AValue == ddoUser ? FFolders.UserDocuments : FFolders.CommonDocuments);
}

void TQLXStudioSettings::LoadFromFile(const QString& AFilename)
{
    IniDocument ini;
    try {
        ini = ReadIniFile(AFilename);
    } catch (...) {
        FLoadFailed = true;
        // The exception is rethrown before any field is touched.
        throw;
    }
    FLoadFailed = false;
    // In this order: the defaults of later keys follow the data directory.
    SetDataDirectoryOption(ini.ReadInteger(SectionData, KeyDataDirectoryOption, ddoShared));
    if (FDataDirectoryOption == ddoCustom) {
        // An empty custom path would make the file system's root the data
        // directory; it counts as no path.
        const QString custom = ini.ReadString(SectionData, KeyCustomDataDirectory, FDataDirectory);
        // Example: a stored "D:/Data" becomes "D:/Data/", so the logging default below turns into
        // "D:/Data/log/".
        FDataDirectory = IncludeTrailingPathDelimiter(custom.isEmpty() ? FDataDirectory : custom);
    }
    FLastActiveQLXMeasurementConfigurationName = ini.ReadString(SectionData, KeyLastActive, QString());
    // The integer is converted to 16 bits unsigned with wraparound: 70000 becomes 4464 and -1
    // becomes 65535.
    FFruitsToMeasure = std::uint16_t(ini.ReadInteger(SectionDevice, KeyFruitsToMeasure, 5));
    FShowLinearRegression = ini.ReadBool(SectionEvaluation, KeyShowLinearRegression, true);
    FLogExperiments = ini.ReadBool(SectionService, KeyLogExperiments, false);
    FLoggingDirectory = ini.ReadString(SectionService, KeyLoggingDirectory, FDataDirectory + LogSubfolder);
    // Stored without a range check; any number round-trips unchanged on save.
    FSplitBatchesOption = ini.ReadInteger(SectionService, KeySplitBatches, sboOff);
    FHistory = ReadHistorySettings(ini);
}

void TQLXStudioSettings::SaveToFile(const QString& AFilename)
{
    IniDocument ini;
    bool replacesUnreadable = false;
    // Only EIniNotText is caught; any other read error leaves this method before anything is
    // written. After EIniNotText the document stays empty, so the new file holds only this class's
    // keys.
    try {
        ini = ReadIniFile(AFilename);
    } catch (const EIniNotText&) {
        replacesUnreadable = true;
    }
    ini.WriteInteger(SectionData, KeyDataDirectoryOption, FDataDirectoryOption);
    if (FDataDirectoryOption == ddoCustom)
        ini.WriteString(SectionData, KeyCustomDataDirectory, FDataDirectory);
    else
        ini.DeleteKey(SectionData, KeyCustomDataDirectory);
    ini.WriteString(SectionData, KeyLastActive, FLastActiveQLXMeasurementConfigurationName);
    ini.WriteInteger(SectionDevice, KeyFruitsToMeasure, FFruitsToMeasure);
    ini.WriteBool(SectionEvaluation, KeyShowLinearRegression, FShowLinearRegression);
    ini.WriteBool(SectionService, KeyLogExperiments, FLogExperiments);
    ini.WriteString(SectionService, KeyLoggingDirectory, FLoggingDirectory);
    ini.WriteInteger(SectionService, KeySplitBatches, FSplitBatchesOption);
    WriteHistorySettings(ini, FHistory);

    const QString aside = replacesUnreadable ? KeepUnreadableFileAside(AFilename) : QString();
    try {
        WriteIniFile(AFilename, ini);
    } catch (...) {
        // Puts the set-aside file back under its name so a failed write leaves the old file in
        // place.
        if (!aside.isEmpty())
            QFile::rename(aside, AFilename);
        throw;
    }
    // A file written successfully replaces the one that failed to load.
    FLoadFailed = false;
}

QString TQLXStudioSettings::AppSettingsFolder() const
{
    return StudioFolderBelow(FFolders.CommonAppData);
}

QString TQLXStudioSettings::SettingsFilename() const
{
    return AppSettingsFolder() + QStringLiteral("settings.ini");
}

} // namespace qlx::studio
