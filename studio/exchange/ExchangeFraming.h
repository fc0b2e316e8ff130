#pragma once
// The framing of the data exchange over bytes alone: a connection carries
// lines, each one JSON object, none longer than 1 MiB.

#include <QByteArray>
#include <QJsonObject>
#include <optional>

namespace qlx::studio {

class TLineFramer {
public:
    static constexpr qsizetype MaxLineBytes = 1024 * 1024;

    // Takes the next bytes of the connection; false once a line is longer
    // than MaxLineBytes (the connection is then to be dropped).
    bool Append(const QByteArray& ABytes);
    // The next complete line without its line feed.
    std::optional<QByteArray> NextLine();

private:
    QByteArray FBuffer;
    qsizetype FStart = 0;    // where the next line to hand out begins
    qsizetype FLastLine = 0; // where the line without its line feed yet begins
};

// Whether the line is text that strict JSON allows: UTF-8 without overlong
// forms or encoded surrogates, no raw control character (NUL included) in a
// string, nothing outside strings but ASCII and JSON's blanks (so no byte
// order mark), and every escaped surrogate one of a pair.
bool IsStrictJsonText(const QByteArray& ALine);

// The object of one line; none for anything that is not one JSON object in
// strict UTF-8 JSON.
std::optional<QJsonObject> ParseMessageLine(const QByteArray& ALine);

} // namespace qlx::studio
