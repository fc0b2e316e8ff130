/*
 * Checks ConfigRecord's round trip between a file and its fixed record of Size bytes. read()
 * reports Ok, Missing or WrongVersion, portName and setPortName work on one zero-terminated field,
 * and write() stores the whole record. The tests show that bytes outside the name survive, that
 * short files are padded with zeros and overlong names are cut, that a failed write leaves the
 * stored file unchanged, and that a write deletes leftover temporary files.
 */
#include "driver/settings/ConfigRecord.h"
#include "tests/support/FileBytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using qlx::driver::ConfigRecord;
using qlx::test::fileBytes;
using qlx::test::writeBytes;

TEST(ConfigRecord, KeepsUnknownBytesAndWritesTheWholeRecord)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("QLX_DLL.CFG");
    QByteArray original(ConfigRecord::Size, '\0');
    // The pattern i * 7 wraps at 256 and gives neighbouring bytes different values, so any shifted
    // or cleared byte would show in the comparisons below.
    for (int i = 0; i < ConfigRecord::Size; ++i)
        original[i] = char(i * 7);
    // The version is 3 in four bytes, low byte first; 3 is also the version a fresh record holds
    // and a read accepts.
    const char version[4] = {3, 0, 0, 0};
    original.replace(ConfigRecord::VersionOffset, 4, QByteArray(version, 4));
    original.replace(ConfigRecord::PortNameOffset, 5, QByteArray("COM3\0", 5));
    writeBytes(path, original);

    ConfigRecord record;
    ASSERT_EQ(record.read(path), ConfigRecord::ReadResult::Ok);
    EXPECT_EQ(record.portName(), "COM3");
    record.setPortName("ttyUSB0");
    ASSERT_TRUE(record.write(path));

    const QByteArray written = fileBytes(path);
    ASSERT_EQ(written.size(), ConfigRecord::Size);
    EXPECT_EQ(written.left(ConfigRecord::PortNameOffset), original.left(ConfigRecord::PortNameOffset));
    // Only "ttyUSB0" and its zero byte change; the old pattern bytes after them are kept as they
    // were.
    EXPECT_EQ(written.mid(ConfigRecord::PortNameOffset, 8), QByteArray("ttyUSB0\0", 8));
    EXPECT_EQ(written.mid(ConfigRecord::PortNameOffset + 8), original.mid(ConfigRecord::PortNameOffset + 8));
}

TEST(ConfigRecord, ShortMissingAndWrongVersionFiles)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("QLX_DLL.CFG");
    ConfigRecord record;
    // A missing file still leaves a usable record at version 3.
    EXPECT_EQ(record.read(dir.filePath("absent.cfg")), ConfigRecord::ReadResult::Missing);
    EXPECT_EQ(record.version(), 3);

    // A short file: the part read replaces the start, zero bytes for the rest.
    writeBytes(path, QByteArray("\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\x03\x00\x00\x00", 16));
    ASSERT_EQ(record.read(path), ConfigRecord::ReadResult::Ok);
    EXPECT_EQ(record.bytes()[0], 0xff);
    EXPECT_EQ(record.bytes()[100], 0);
    EXPECT_EQ(record.portName(), "");

    QByteArray v2(ConfigRecord::Size, '\0');
    v2[ConfigRecord::VersionOffset] = 2;
    writeBytes(path, v2);
    // The wrong version is reported, yet the record can still be written.
    EXPECT_EQ(record.read(path), ConfigRecord::ReadResult::WrongVersion);
    ASSERT_TRUE(record.write(path));
    EXPECT_EQ(fileBytes(path)[ConfigRecord::VersionOffset], 3); // the next write stores version 3
}

TEST(ConfigRecord, CutsAnOverlongPortNameToTheField)
{
    ConfigRecord record;
    record.setPortName(QByteArray(2000, 'p'));
    // A 2000-byte name keeps PortNameCapacity - 1 characters, and the record's last byte stays
    // zero.
    EXPECT_EQ(record.portName(), QByteArray(ConfigRecord::PortNameCapacity - 1, 'p'));
    EXPECT_EQ(record.bytes().back(), 0);
    record.setPortName("COM1");
    // A shorter name set after the long one reads back alone, so the stale 'p' bytes past its
    // terminator do not belong to it.
    EXPECT_EQ(record.portName(), "COM1");
}

TEST(ConfigRecord, AFailedWriteLeavesTheStoredFileIntact)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("QLX_DLL.CFG");
    ConfigRecord good;
    good.setPortName("COM3");
    ASSERT_TRUE(good.write(path));
    const QByteArray before = fileBytes(path);

    ConfigRecord other;
    other.setPortName("COM9");
    EXPECT_FALSE(other.write(dir.filePath("missing-folder/QLX_DLL.CFG")));
    // With its write permission gone, the folder should refuse the second write; the probe on the
    // next line skips that check where the mode has no effect.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    const bool writable = QFile(dir.filePath("probe")).open(QIODevice::WriteOnly); // root ignores modes
    if (!writable) {
        EXPECT_FALSE(other.write(path));
    }
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(fileBytes(path), before);
}

TEST(ConfigRecord, AWriteRemovesTheTemporaryFilesOfWritesCutShort)
{
    QTemporaryDir dir;
    // These have the form record name, dot, then six letters or digits, and a write must delete
    // them.
    const QStringList leftovers{"QLX_DLL.CFG.ozuZwp", "QLX_DLL.CFG.HopubC", "QLX_DLL.CFG.ab12CD"};
    // Each of these differs in base name, suffix length or suffix characters, so all of them must
    // stay.
    const QStringList others{"QLX_DLL.CFG.bak", "QLX_DLL.CFG.ozuZwp7", "OTHER.CFG.ozuZwp", "QLX_DLL.CFG.a-b_cd"};
    for (const QString& name : leftovers + others)
        writeBytes(dir.filePath(name), QByteArray(1080, '\0'));
    ConfigRecord record;
    ASSERT_TRUE(record.write(dir.filePath("QLX_DLL.CFG")));
    QStringList expected = others;
    expected.append("QLX_DLL.CFG");
    expected.sort();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name), expected);
}
