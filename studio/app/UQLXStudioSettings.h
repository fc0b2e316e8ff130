#pragma once
// Interim: the workbench settings the main window reads and writes, until the
// settings file of the foundation lands (same names).

#include <QSettings>
#include <QString>

namespace qlx::studio {

class TQLXStudioSettings {
public:
    int DataDirectoryOption() const { return FDataDirectoryOption; }
    void SetDataDirectoryOption(int AValue) { FDataDirectoryOption = AValue; }
    const QString& DataDirectory() const { return FDataDirectory; }
    void SetDataDirectory(const QString& AValue) { FDataDirectory = AValue; }
    const QString& LastActiveQLXMeasurementConfigurationName() const { return FLastActiveQLXMeasurementConfigurationName; }
    void SetLastActiveQLXMeasurementConfigurationName(const QString& AValue) { FLastActiveQLXMeasurementConfigurationName = AValue; }
    quint16 FruitsToMeasure() const { return FFruitsToMeasure; }
    void SetFruitsToMeasure(quint16 AValue) { FFruitsToMeasure = AValue; }
    bool ShowLinearRegression() const { return FShowLinearRegression; }
    void SetShowLinearRegression(bool AValue) { FShowLinearRegression = AValue; }
    bool LogExperiments() const { return FLogExperiments; }
    const QString& LoggingDirectory() const { return FLoggingDirectory; }
    int SplitBatchesOption() const { return FSplitBatchesOption; }
    void SetSplitBatchesOption(int AValue) { FSplitBatchesOption = AValue; }

    void LoadFromFile(const QString& AFilename)
    {
        QSettings ini(AFilename, QSettings::IniFormat);
        FDataDirectory = ini.value("DATA/CustomDataDirectory", FDataDirectory).toString();
        FLastActiveQLXMeasurementConfigurationName = ini.value("DATA/LastActiveQLXMeasurementConfigurationName").toString();
        FFruitsToMeasure = quint16(ini.value("DEVICE/FruitsToMeasure", 5).toInt());
        FShowLinearRegression = ini.value("EVALUATION/ShowLinearRegression", 1).toInt() != 0;
        FSplitBatchesOption = ini.value("SERVICE/SplitBatches", 0).toInt();
    }
    void SaveToFile(const QString& AFilename) const
    {
        QSettings ini(AFilename, QSettings::IniFormat);
        ini.setValue("DATA/CustomDataDirectory", FDataDirectory);
        ini.setValue("DATA/LastActiveQLXMeasurementConfigurationName", FLastActiveQLXMeasurementConfigurationName);
        ini.setValue("DEVICE/FruitsToMeasure", FFruitsToMeasure);
        ini.setValue("EVALUATION/ShowLinearRegression", FShowLinearRegression ? 1 : 0);
        ini.setValue("SERVICE/SplitBatches", FSplitBatchesOption);
        ini.sync();
        if (ini.status() != QSettings::NoError)
            throw std::runtime_error("Cannot write the settings file");
    }

private:
    int FDataDirectoryOption = 0;
    QString FDataDirectory;
    QString FLastActiveQLXMeasurementConfigurationName;
    quint16 FFruitsToMeasure = 5;
    bool FShowLinearRegression = true;
    bool FLogExperiments = false;
    QString FLoggingDirectory;
    int FSplitBatchesOption = 0;
};

} // namespace qlx::studio
