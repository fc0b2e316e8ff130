#include "studio/app/CommandLineSwitches.h"

namespace qlx::studio {

bool HasDebugModeSwitch(const QStringList& AArguments)
{
    for (qsizetype i = 1; i < AArguments.size(); ++i) {
        const QString& argument = AArguments[i];
        if ((argument.startsWith(u'-') || argument.startsWith(u'/'))
            && argument.mid(1).compare(QLatin1String("DEBUGMODE"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace qlx::studio
