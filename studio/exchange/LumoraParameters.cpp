/*
 * Splits Lumora's answer text into lines and looks up the three keys the workbench uses. Each
 * lookup scans the lines in order, so when a key appears twice the first line wins.
 */
#include "studio/exchange/LumoraParameters.h"

namespace qlx::studio {

QStringList SplitParameterLines(const QString& AText)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = AText.size();
    while (start < size) {
        qsizetype end = start;
        while (end < size && AText[end] != u'\r' && AText[end] != u'\n')
            ++end;
        lines += AText.mid(start, end - start);
        // CR followed by LF counts as one break: "a\r\nb" gives "a","b", not "a","","b". A lone CR
        // or LF also breaks, "a\n\nb" gives "a","","b", and "a\n" gives only "a" because start
        // then equals size.
        if (end < size && AText[end] == u'\r' && end + 1 < size && AText[end + 1] == u'\n')
            ++end;
        start = end + 1;
    }
    return lines;
}

QString LumoraParameterValue(const QStringList& AParameters, const QString& AKey)
{
    for (const QString& line : AParameters) {
        const qsizetype equals = line.indexOf(u'=');
        // Lines without "=" are skipped. "Key=x=y" yields "x=y", since only the first "=" splits.
        if (equals >= 0 && QStringView(line).left(equals).compare(AKey, Qt::CaseInsensitive) == 0)
            return line.mid(equals + 1);
    }
    return {};
}

TLumoraParameters ParseLumoraParameters(const QStringList& AParameters)
{
    return {LumoraParameterValue(AParameters, LumoraConfigurationNameKey),
            LumoraParameterValue(AParameters, LumoraDeliveryCodeKey),
            LumoraParameterValue(AParameters, LumoraTimeCodeKey)};
}

} // namespace qlx::studio
