/*
 * Keeps fruits in an append-only file as framed records and reads them back. AppendPendingEntry
 * serializes an entry with SerializeEntry and puts three things before it: a marker, the payload's
 * big-endian length and a checksum of the payload. It then appends the frame and syncs the file.
 * PendingEntriesIn scans content for markers and returns each frame whose length and checksum
 * check out and whose payload DeserializeEntry accepts. The two THistorySeries stream operators
 * below serve both sides, so writing and reading share one field order, and a change to one must
 * be matched in the other.
 */
#include "studio/store/PendingFile.h"

#include "studio/store/CurveBlob.h"
#include "studio/store/SyncFile.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QFile>
#include <QIODevice>
#include <QtEndian>

namespace qlx::studio {
namespace {

constexpr QByteArrayView Marker = "QLXHPEND";
constexpr qsizetype ChecksumSize = 8;
// 20 bytes: the 8-byte marker, the 4-byte length and the checksum; a frame around a 1000-byte
// payload is 1020 bytes.
constexpr qsizetype HeaderSize = 8 + 4 + ChecksumSize;
// Written first in each payload; DeserializeEntry drops a payload with any other value rather than
// misreading it.
constexpr quint8 EntryFormat = 1;
// A fruit's entry is some tens of kilobytes; anything far beyond is no entry.
constexpr quint32 MaxEntrySize = 64 * 1024 * 1024;

QByteArray Checksum(QByteArrayView APayload)
{
    // The first 8 bytes of the payload's SHA-1, enough to tell a whole payload from a cut or
    // damaged one.
    return QCryptographicHash::hash(APayload, QCryptographicHash::Sha1).left(ChecksumSize);
}

QDataStream& operator<<(QDataStream& AOut, const THistorySeries& ASeries)
{
    // The field order here must match operator>> below; both enums travel as qint32.
    return AOut << ASeries.Id << qint32(ASeries.Kind) << ASeries.Started << ASeries.Ended << ASeries.ConfigurationName
                << ASeries.ConfigurationXml << qint32(ASeries.Resolution) << ASeries.Comment << ASeries.DeliveryCode
                << ASeries.TimeCode << ASeries.Station << ASeries.UserLogin << ASeries.ProgramVersion
                << ASeries.DriverVersion << ASeries.InstrumentModel << ASeries.InstrumentFirmware << ASeries.Source;
}

QDataStream& operator>>(QDataStream& AIn, THistorySeries& ASeries)
{
    qint32 kind = 0, resolution = 0;
    AIn >> ASeries.Id >> kind >> ASeries.Started >> ASeries.Ended >> ASeries.ConfigurationName
        >> ASeries.ConfigurationXml >> resolution >> ASeries.Comment >> ASeries.DeliveryCode >> ASeries.TimeCode
        >> ASeries.Station >> ASeries.UserLogin >> ASeries.ProgramVersion >> ASeries.DriverVersion
        >> ASeries.InstrumentModel >> ASeries.InstrumentFirmware >> ASeries.Source;
    // An out-of-range kind or resolution marks the stream corrupt, so DeserializeEntry's status
    // check drops the entry even though the casts below still run.
    if (kind < 0 || kind > int(THistorySeriesKind::Import) || resolution < dr05 || resolution > dr001)
        AIn.setStatus(QDataStream::ReadCorruptData);
    ASeries.Kind = THistorySeriesKind(kind);
    ASeries.Resolution = TDisplacementResolution(resolution);
    return AIn;
}

} // namespace

QString PendingFileName(const QString& AHistoryFileName)
{
    return AHistoryFileName + QStringLiteral(".pending");
}

QByteArray SerializeEntry(const THistoryEntry& AEntry)
{
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    const THistoryMeasurement& measurement = AEntry.Measurement;
    // The format byte comes first so the reader can reject another layout before reading anything
    // else.
    out << EntryFormat << AEntry.Series << measurement.Id << qint32(measurement.Index) << measurement.Time
        << EncodeCurve(measurement.Points) << quint32(measurement.Results.size());
    // Each result writes its has-value flag and a value (0.0 when absent), so every result has the
    // same fields whatever it holds.
    for (const THistoryResult& result : measurement.Results)
        out << result.ValueName << result.InternalName << result.Unit << qint32(result.Decimals)
            << result.Value.has_value() << result.Value.value_or(0.0);
    return payload;
}

std::optional<THistoryEntry> DeserializeEntry(const QByteArray& APayload)
{
    QDataStream in(APayload);
    in.setVersion(QDataStream::Qt_6_4);
    quint8 format = 0;
    in >> format;
    if (format != EntryFormat)
        return std::nullopt;
    THistoryEntry entry;
    THistoryMeasurement& measurement = entry.Measurement;
    qint32 index = 0;
    QByteArray curve;
    quint32 results = 0;
    in >> entry.Series >> measurement.Id >> index >> measurement.Time >> curve >> results;
    // Each result takes more than one byte, so a count above the payload's size cannot be whole;
    // rejecting it here keeps a damaged count from driving a long loop.
    if (in.status() != QDataStream::Ok || results > quint32(APayload.size()))
        return std::nullopt;
    std::optional<TDataPoints> points = DecodeCurve(curve);
    if (!points)
        return std::nullopt;
    // Index and points are set only once the curve has decoded.
    measurement.Index = index;
    measurement.Points = std::move(*points);
    // Stops at the first stream error; the check after the loop then rejects the whole entry.
    for (quint32 i = 0; i < results && in.status() == QDataStream::Ok; ++i) {
        THistoryResult result;
        qint32 decimals = 0;
        bool computed = false;
        double value = 0.0;
        in >> result.ValueName >> result.InternalName >> result.Unit >> decimals >> computed >> value;
        result.Decimals = decimals;
        if (computed)
            result.Value = value;
        measurement.Results.push_back(std::move(result));
    }
    // Leftover bytes also mean the payload is not of this layout.
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    return entry;
}

bool AppendPendingEntry(const QString& AFileName, const THistoryEntry& AEntry, QString& AError)
{
    const QByteArray payload = SerializeEntry(AEntry);
    QByteArray framed;
    framed.reserve(HeaderSize + payload.size());
    framed += Marker;
    char length[4];
    qToBigEndian(quint32(payload.size()), length);
    framed.append(length, 4);
    framed += Checksum(payload);
    framed += payload;

    QFile file(AFileName);
    // Append mode creates the file when it is missing and always writes at its end.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        AError = file.errorString();
        return false;
    }
    const qint64 before = file.size();
    // True is returned only once the frame is synced, so a kept entry survives a power cut.
    if (file.write(framed) != framed.size() || !SyncFile(file)) {
        AError = file.errorString();
        // Whatever part did reach the file is skipped when read; cut it off when possible.
        file.resize(before);
        return false;
    }
    return true;
}

std::vector<THistoryEntry> ReadPendingEntries(const QString& AFileName)
{
    QFile file(AFileName);
    // A missing or unreadable file gives no entries.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return PendingEntriesIn(file.readAll());
}

std::vector<THistoryEntry> PendingEntriesIn(const QByteArray& AContent)
{
    std::vector<THistoryEntry> entries;
    qsizetype position = AContent.indexOf(Marker);
    // A marker with fewer than HeaderSize bytes after it is a cut-short tail and ends the scan.
    while (position >= 0 && AContent.size() - position >= HeaderSize) {
        const quint32 length = qFromBigEndian<quint32>(AContent.constData() + position + Marker.size());
        const qsizetype start = position + HeaderSize;
        // A length over MaxEntrySize, or one that runs past the end of the content, means a
        // damaged header or a write that was cut off.
        if (length <= MaxEntrySize && AContent.size() - start >= qsizetype(length)) {
            const QByteArray payload = AContent.mid(start, length);
            if (Checksum(payload) == AContent.mid(position + Marker.size() + 4, ChecksumSize)) {
                // With a good checksum the frame is whole: a payload that DeserializeEntry rejects
                // is skipped, and the scan goes on past it. Example: a marker at 0 with length 100
                // puts the payload at 20..119 and the next search at 120.
                if (std::optional<THistoryEntry> entry = DeserializeEntry(payload))
                    entries.push_back(std::move(*entry));
                position = AContent.indexOf(Marker, start + length);
                continue;
            }
        }
        // Cut short or damaged: look for the next entry.
        position = AContent.indexOf(Marker, position + 1);
    }
    return entries;
}

} // namespace qlx::studio
