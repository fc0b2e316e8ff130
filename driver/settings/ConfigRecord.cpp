/*
 * Keeps the configuration file as a fixed byte image. read loads the file into the image. version
 * and portName decode fixed offsets: the version as a little-endian 32-bit integer, the port as
 * NUL-terminated text. write replaces the whole file through QSaveFile and syncs its folder.
 */
#include "driver/settings/ConfigRecord.h"

#include "driver/settings/SyncFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>
#include <cstring>

namespace qlx::driver {

ConfigRecord::ConfigRecord()
{
    // A fresh record already carries the current version, so writing it without a read yields a
    // file that read accepts.
    setVersion(CurrentVersion);
}

ConfigRecord::ReadResult ConfigRecord::read(const QString& path)
{
    QFile file(path);
    // The image keeps its earlier bytes; only the version is reset.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        setVersion(CurrentVersion);
        return ReadResult::Missing;
    }
    const QByteArray data = file.read(Size);
    // Zeroing first leaves zeros after the end of a short file, because read(Size) never returns
    // more than Size bytes.
    bytes_.fill(0);
    std::memcpy(bytes_.data(), data.constData(), std::size_t(data.size()));
    // The other bytes stay as read, and the version is restamped so that a later write stores the
    // current one.
    if (version() != CurrentVersion) {
        setVersion(CurrentVersion);
        return ReadResult::WrongVersion;
    }
    return ReadResult::Ok;
}

bool ConfigRecord::write(const QString& path) const
{
    removeLeftovers(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A short write is cancelled, which leaves the old file untouched.
    if (file.write(reinterpret_cast<const char*>(bytes_.data()), Size) != Size) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
        return false;
    // The new record replaced the old one; make that survive a power cut.
    syncFolder(QFileInfo(path).absolutePath());
    return true;
}

void ConfigRecord::removeLeftovers(const QString& path)
{
    // A write that was cut short (a crash, a kill) leaves its temporary
    // file, the record's name with six more characters, behind.
    const QFileInfo record(path);
    const QDir folder = record.absoluteDir();
    const QRegularExpression temporary(
        QRegularExpression::anchoredPattern(QRegularExpression::escape(record.fileName()) + "\\.[A-Za-z0-9]{6}"));
    // The glob preselects names, and the regex keeps only alphanumeric suffixes. For example,
    // "x.cfg.Ab12Cd" is removed, while "x.cfg.ab_12c" stays.
    for (const QString& name : folder.entryList({record.fileName() + ".??????"}, QDir::Files | QDir::Hidden)) {
        if (temporary.match(name).hasMatch())
            QFile::remove(folder.filePath(name));
    }
}

std::int32_t ConfigRecord::version() const
{
    const auto* p = bytes_.data() + VersionOffset;
    // The value is little-endian; bytes 03 00 00 00 give 3.
    return std::int32_t(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                        std::uint32_t(p[3]) << 24);
}

void ConfigRecord::setVersion(std::int32_t version)
{
    const auto v = std::uint32_t(version);
    for (int i = 0; i < 4; ++i)
        bytes_[VersionOffset + i] = std::uint8_t(v >> (8 * i));
}

QByteArray ConfigRecord::portName() const
{
    const char* start = reinterpret_cast<const char*>(bytes_.data() + PortNameOffset);
    // Reading stops at the first NUL or at the end of the 602-byte field.
    const auto* end = std::find(start, start + PortNameCapacity, '\0');
    return QByteArray(start, end - start);
}

void ConfigRecord::setPortName(const QByteArray& name)
{
    // The name is cut to 601 bytes so the NUL always fits; bytes after the NUL keep their old
    // content.
    const int length = std::min<int>(int(name.size()), PortNameCapacity - 1);
    std::memcpy(bytes_.data() + PortNameOffset, name.constData(), std::size_t(length));
    bytes_[PortNameOffset + length] = 0;
}

} // namespace qlx::driver
