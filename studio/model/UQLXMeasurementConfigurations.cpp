/*
 * Keeps the loaded measurement configurations in a map ordered by TCaseInsensitiveNameOrder and
 * fills it from a directory. LoadFromDirectory clears the map, sorts the ".config" file names, and
 * runs each through LoadFromFile and Add. Any EQLXError or std::exception thrown for one file
 * becomes a TFileFailure and the loop goes on, so a name already loaded from an earlier file is
 * reported like an unreadable file. Once every file has been tried, FailuresMessage merges all
 * failures into one UserMessage for the message presenter.
 */
#include "studio/model/UQLXMeasurementConfigurations.h"

#include "common/MessageSeam.h"
#include "studio/model/QLXError.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace qlx::studio {
namespace {

// One failed file: its name without the directory, the short reason, and longer details that may
// be empty.
struct TFileFailure {
    QString FileName;
    QString Message;
    QString Details;
};

QString FailureText(const TFileFailure& AFailure)
{
    return QStringLiteral("Failed to read QLX measurement configuration file \"%1\"!\r\n\r\nReason: %2")
        .arg(AFailure.FileName, AFailure.Message);
}

// One message for every file that failed: the first told in full, the
// others named (the list shortened, one line each, so the box fits the
// screen), and all of them with their reasons in the details, so that a
// folder of broken files costs one click.
UserMessage FailuresMessage(const std::vector<TFileFailure>& AFailures)
{
    UserMessage message{QStringLiteral("Error"), FailureText(AFailures.front()), MessageIcon::Error,
                        MessageButtons::OK};
    // The details list every failure, the first included, each reason line followed by its own
    // details indented by four spaces.
    QStringList details;
    for (const TFileFailure& failure : AFailures) {
        details += QStringLiteral("\"%1\": %2").arg(failure.FileName, failure.Message);
        if (!failure.Details.isEmpty())
            details += QStringLiteral("    ") + failure.Details;
    }
    // With a single failure the details are only that file's own details, not the list.
    if (AFailures.size() == 1) {
        message.details = AFailures.front().Details;
        return message;
    }
    const int others = int(AFailures.size()) - 1;
    message.text += others == 1 ? QStringLiteral("\r\n\r\n1 more configuration file could not be read:")
                                : QStringLiteral("\r\n\r\n%1 more configuration files could not be read:").arg(others);
    // The first file plus the named others stay within MaxNamedConfigurationFailures. With 25
    // failures, others is 24 and named is min(24, 19) = 19, so files 2 to 20 are listed and "and 5
    // more" follows.
    const int named = std::min(others, MaxNamedConfigurationFailures - 1);
    for (int i = 1; i <= named; ++i)
        message.text += QStringLiteral("\r\n\"%1\"").arg(AFailures[std::size_t(i)].FileName);
    if (others > named)
        message.text += QStringLiteral("\r\nand %1 more").arg(others - named);
    message.details = details.join(QStringLiteral("\r\n"));
    return message;
}

} // namespace

bool TCaseInsensitiveNameOrder::operator()(const QString& ALeft, const QString& ARight) const
{
    const int order = QString::compare(ALeft, ARight, Qt::CaseInsensitive);
    // Names equal but for case fall back to the case-sensitive order. "abc" against "ABC" compares
    // as 0, then "ABC" < "abc" by code units, so both stay separate keys and the order stays
    // strict.
    return order != 0 ? order < 0 : ALeft < ARight;
}

TQLXMeasurementConfigurations::TQLXMeasurementConfigurations(const TClassRegister& AClassRegister)
    : FClassRegister(AClassRegister)
{
}

void TQLXMeasurementConfigurations::Add(std::unique_ptr<TQLXMeasurementConfiguration> AConfiguration)
{
    const QString name = AConfiguration->MeasurementEvaluation().Name();
    // Under this order, names that differ only in case are not equal, so only an exact duplicate
    // fails here.
    if (const TQLXMeasurementConfiguration* present = Find(name)) {
        throw EQLXError(QStringLiteral("A configuration named \"%1\" is already loaded from \"%2\"!")
                            .arg(name, QFileInfo(present->Filename()).fileName()));
    }
    FConfigurations.emplace(name, std::move(AConfiguration));
}

TQLXMeasurementConfiguration* TQLXMeasurementConfigurations::Find(const QString& AName) const
{
    const auto found = FConfigurations.find(AName);
    return found == FConfigurations.end() ? nullptr : found->second.get();
}

QStringList TQLXMeasurementConfigurations::Names() const
{
    QStringList names;
    names.reserve(qsizetype(FConfigurations.size()));
    for (const auto& entry : FConfigurations)
        names += entry.first;
    return names;
}

void TQLXMeasurementConfigurations::LoadFromDirectory(const QString& ADirectory)
{
    // The old content is gone even if every file then fails.
    Clear();
    // Files load in name order, so which of two files with the same
    // configuration name is reported does not depend on the file system.
    QStringList fileNames = QDir(ADirectory).entryList({QStringLiteral("*.config")},
                                                       QDir::Files | QDir::Hidden, QDir::Unsorted);
    std::sort(fileNames.begin(), fileNames.end(), TCaseInsensitiveNameOrder());
    std::vector<TFileFailure> failures;
    for (const QString& fileName : fileNames) {
        try {
            // ADirectory + fileName needs the directory to end with a delimiter. A throw from the
            // load or from Add skips only this file.
            Add(TQLXMeasurementConfiguration::LoadFromFile(ADirectory + fileName, FClassRegister));
        } catch (const EQLXError& error) {
            failures.push_back({fileName, error.Message(), error.Details()});
        } catch (const std::exception& error) {
            // Other exceptions give only their what() text, read as UTF-8, and no details.
            failures.push_back({fileName, QString::fromUtf8(error.what()), {}});
        }
    }
    // Nothing is shown when every file loaded.
    if (!failures.empty())
        messagePresenter().present(FailuresMessage(failures));
}

} // namespace qlx::studio
