#pragma once
// The entries of a result transfer file, key=value lines in the order they
// were first set.

#include <QByteArray>
#include <QStringList>
#include <utility>
#include <vector>

namespace qlx::studio {

class TTransferEntries {
public:
    // A key already present (matched without regard to case) gets the new
    // value in its earlier line, which keeps its place and its key; an empty
    // value removes the entry.
    void SetValue(const QString& AKey, const QString& AValue);

    QStringList Lines() const;
    // UTF-8, every line ended by CR LF.
    QByteArray FileContent() const;

private:
    std::vector<std::pair<QString, QString>> FEntries;
};

} // namespace qlx::studio
