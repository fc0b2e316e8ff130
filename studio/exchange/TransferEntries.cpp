/*
 * Keeps transfer entries as an ordered list of key and value pairs and writes them as key=value
 * lines. Lookups are linear and ignore case.
 */
#include "studio/exchange/TransferEntries.h"

#include "studio/model/StagedFile.h"

#include <algorithm>

namespace qlx::studio {

void TTransferEntries::SetValue(const QString& AKey, const QString& AValue)
{
    const auto entry = std::find_if(FEntries.begin(), FEntries.end(), [&AKey](const auto& present) {
        return present.first.compare(AKey, Qt::CaseInsensitive) == 0;
    });
    // An empty value removes the entry, or does nothing when the key is absent. For example,
    // setting "A"=1, "b"=2, then "a"=3 gives the lines "A=3","b=2".
    if (AValue.isEmpty()) {
        if (entry != FEntries.end())
            FEntries.erase(entry);
    } else if (entry != FEntries.end()) {
        entry->second = AValue;
    } else {
        FEntries.emplace_back(AKey, AValue);
    }
}

QStringList TTransferEntries::Lines() const
{
    QStringList lines;
    lines.reserve(qsizetype(FEntries.size()));
    for (const auto& [key, value] : FEntries)
        lines += key + u'=' + value;
    return lines;
}

QByteArray TTransferEntries::FileContent() const
{
    return TextFileContent(Lines());
}

} // namespace qlx::studio
