#include "studio/app/IniFile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace qlx::studio {

IniDocument ReadIniFile(const QString& AFilename)
{
    const QFileInfo info(AFilename);
    if (!info.exists())
        return {};
    // Only a regular file: opening a pipe would wait for a writer.
    if (info.isDir())
        throw EQLXError(QStringLiteral("\"%1\" is a folder, not a file.").arg(AFilename));
    if (!info.isFile())
        throw EQLXError(QStringLiteral("\"%1\" is not a file.").arg(AFilename));
    if (info.size() > MaxIniFileSize)
        throw EIniNotText(QStringLiteral("\"%1\" is too large for a settings file (%2 bytes; at most 1 MiB).")
                              .arg(AFilename)
                              .arg(info.size()));
    QFile file(AFilename);
    if (!file.open(QIODevice::ReadOnly))
        throw EQLXError(QStringLiteral("Cannot read file \"%1\": %2").arg(AFilename, file.errorString()));
    // One byte more than allowed shows a file that grew in the meantime.
    const QByteArray bytes = file.read(MaxIniFileSize + 1);
    if (file.error() != QFileDevice::NoError)
        throw EQLXError(QStringLiteral("Cannot read file \"%1\": %2").arg(AFilename, file.errorString()));
    if (bytes.size() > MaxIniFileSize)
        throw EIniNotText(QStringLiteral("\"%1\" is too large for a settings file (more than 1 MiB).").arg(AFilename));
    return IniDocument::FromBytes(bytes);
}

void WriteIniFile(const QString& AFilename, const IniDocument& ADocument)
{
    const QByteArray bytes = ADocument.ToBytes();
    // QSaveFile commits even when a buffered write fell short (a full disk),
    // so the flush is checked before the rename.
    QSaveFile file(AFilename);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() || !file.commit())
        throw EQLXError(QStringLiteral("Cannot write file \"%1\": %2").arg(AFilename, file.errorString()));
}

QString KeepUnreadableFileAside(const QString& AFilename)
{
    const QString aside = AFilename + QStringLiteral(".unreadable-")
                          + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmsszzz"));
    QFile file(AFilename);
    if (!file.rename(aside))
        throw EQLXError(QStringLiteral("Cannot rename file \"%1\": %2").arg(AFilename, file.errorString()));
    return aside;
}

} // namespace qlx::studio
