/*
 * Shortens a name part so that, with the bytes reserved around it, it fits one file name
 * component, keeping whole characters and marking the cut with a hash of the full name.
 */
#include "studio/model/FileNameLength.h"

#include <QCryptographicHash>

namespace qlx::studio {

QString ShortenedFileNamePart(const QString& AName, int AReservedBytes)
{
    const qsizetype room = qsizetype(MaxFileNameBytes) - AReservedBytes;
    const QByteArray encoded = AName.toUtf8();
    if (encoded.size() <= room)
        return AName;
    // Example: with 10 reserved bytes, room is 245 and kept is 236 bytes of the name, followed by
    // "~" and 8 hex digits.
    const qsizetype kept = room - ShortenedMarkBytes;
    QString shortened;
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < AName.size();) {
        // A surrogate pair is one character of four bytes.
        const qsizetype units = AName[i].isHighSurrogate() && i + 1 < AName.size() ? 2 : 1;
        const qsizetype size = AName.mid(i, units).toUtf8().size();
        // Stopping at the first character that does not fit keeps multibyte characters whole.
        if (bytes + size > kept)
            break;
        shortened += AName.mid(i, units);
        bytes += size;
        i += units;
    }
    const QByteArray hash = QCryptographicHash::hash(encoded, QCryptographicHash::Sha1).toHex().left(8);
    return shortened + u'~' + QString::fromLatin1(hash);
}

} // namespace qlx::studio
