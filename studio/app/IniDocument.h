#pragma once
// The text of an INI file, kept line by line so that a save changes only the
// lines of the keys it writes: other keys, sections, comments, blank lines,
// their order and their line ends stay byte for byte. Sections and keys are
// found without regard to case; the first of two equal keys counts.

#include "studio/model/QLXError.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace qlx::studio {

// Bytes that are not the text of an INI file.
class EIniNotText : public EQLXError {
public:
    using EQLXError::EQLXError;
};

class IniDocument {
public:
    // UTF-8 text, with or without a byte order mark. Throws EIniNotText for
    // bytes that are not such text (NUL and other control characters but tab,
    // CR and LF, invalid UTF-8).
    static IniDocument FromBytes(const QByteArray& ABytes);
    QByteArray ToBytes() const;

    // The trimmed value after the first "=", one pair of enclosing quotes
    // removed; nothing when the section or the key is not there.
    std::optional<QString> Value(const QString& ASection, const QString& AKey) const;

    // As the platform's INI files: a key present with an empty value reads as
    // empty text, but as the default number.
    QString ReadString(const QString& ASection, const QString& AKey, const QString& ADefault) const;
    std::int32_t ReadInteger(const QString& ASection, const QString& AKey, std::int32_t ADefault) const;
    bool ReadBool(const QString& ASection, const QString& AKey, bool ADefault) const;

    // An existing key is rewritten on its own line; a new key goes after the
    // last key of its section; a new section goes at the end. New lines end
    // with CR LF. A value that would not read back as written (blanks at an
    // end, enclosing quotes) is written in double quotes. Throws EQLXError for
    // a value with a line break or another control character but tab, which
    // the file cannot carry.
    void WriteString(const QString& ASection, const QString& AKey, const QString& AValue);
    void WriteInteger(const QString& ASection, const QString& AKey, std::int32_t AValue);
    void WriteBool(const QString& ASection, const QString& AKey, bool AValue);
    void DeleteKey(const QString& ASection, const QString& AKey);

private:
    struct Line {
        QString text;
        QString ending; // "\r\n", "\n", "\r", or empty on a last line without one
    };
    struct Place {
        std::optional<std::size_t> key;        // the line of the key
        std::optional<std::size_t> insertAt;   // where a new key of the section goes
    };

    Place Find(const QString& ASection, const QString& AKey) const;

    std::vector<Line> FLines;
    bool FByteOrderMark = false;
};

// Decimal, "0x"/"0X" or "$" hexadecimal, with an optional sign; decimal must
// fit 32 bits, hexadecimal may use all 32 bits (FFFFFFFF is -1).
std::optional<std::int32_t> ParseIniInteger(const QString& AText);

} // namespace qlx::studio
