/*
 * Parses the workbench's arguments into a TCommandLine. Each argument after the program name is
 * checked in turn: help and version return at once, the debug switch and the unattended-series
 * folder are recorded, and Qt's own options are skipped along with their values. Anything else
 * makes Refused return a line that carries the error. HasDebugModeSwitch looks for the debug
 * switch alone, without judging the rest.
 */
#include "studio/app/CommandLineSwitches.h"

namespace qlx::studio {
namespace {

// Options QGuiApplication and QApplication take from the command line, as
// "-name" or "--name"; those of the first list take a value, given as the
// next argument or after "=".
const QStringList QtOptionsWithValue{
    QStringLiteral("platform"),     QStringLiteral("platformpluginpath"), QStringLiteral("platformtheme"),
    QStringLiteral("plugin"),       QStringLiteral("qwindowgeometry"),    QStringLiteral("qwindowicon"),
    QStringLiteral("qwindowtitle"), QStringLiteral("session"),            QStringLiteral("style"),
    QStringLiteral("stylesheet"),   QStringLiteral("display"),            QStringLiteral("geometry"),
};
const QStringList QtOptionsAlone{
    QStringLiteral("reverse"), QStringLiteral("widgetcount"), QStringLiteral("nograb"),
    QStringLiteral("dograb"),  QStringLiteral("sync"),
};

bool IsDebugModeSwitch(const QString& AArgument)
{
    // Either prefix works, and the rest must be exactly DEBUGMODE in any case, so "-debugmode" and
    // "/DebugMode" match but "--DEBUGMODE" does not, since its rest is "-DEBUGMODE".
    return (AArgument.startsWith(u'-') || AArgument.startsWith(u'/'))
           && AArgument.mid(1).compare(QLatin1String("DEBUGMODE"), Qt::CaseInsensitive) == 0;
}

// The option's name without its dashes and a value after "="; empty for an
// argument that is no option.
QString OptionName(const QString& AArgument)
{
    // A slash switch such as "/DEBUGMODE" yields an empty name here; IsDebugModeSwitch recognises
    // it instead.
    if (!AArgument.startsWith(u'-'))
        return {};
    const QString name = AArgument.mid(AArgument.startsWith(QLatin1String("--")) ? 2 : 1);
    // For example, "--style=fusion" gives "style" and "-platform" gives "platform".
    return name.section(u'=', 0, 0);
}

TCommandLine Refused(QString AError)
{
    TCommandLine line;
    line.Action = TCommandLine::TAction::Refuse;
    line.Error = std::move(AError);
    return line;
}

} // namespace

bool HasDebugModeSwitch(const QStringList& AArguments)
{
    for (qsizetype i = 1; i < AArguments.size(); ++i) {
        if (IsDebugModeSwitch(AArguments[i]))
            return true;
    }
    return false;
}

TCommandLine ParseCommandLine(const QStringList& AArguments)
{
    TCommandLine line;
    for (qsizetype i = 1; i < AArguments.size(); ++i) {
        const QString& argument = AArguments[i];
        const QString name = OptionName(argument);
        // Help and version end parsing at once, so later arguments are never checked; an error
        // before them has already returned.
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            line.Action = TCommandLine::TAction::ShowHelp;
            return line;
        }
        if (argument == QLatin1String("--version")) {
            line.Action = TCommandLine::TAction::ShowVersion;
            return line;
        }
        if (IsDebugModeSwitch(argument)) {
            line.DebugMode = true;
        } else if (argument == QLatin1String("--unattended-series")) {
            // A missing or empty next argument is refused. Otherwise the next argument is taken
            // whatever it is, so "--unattended-series --help" uses "--help" as the folder.
            if (i + 1 >= AArguments.size() || AArguments[i + 1].isEmpty())
                return Refused(QStringLiteral("--unattended-series needs a folder."));
            line.UnattendedSeriesFolder = AArguments[++i];
        } else if (QtOptionsWithValue.contains(name)) {
            // With "=" the value is inside the argument; otherwise the next argument is skipped as
            // the value, and a missing one is refused.
            if (!argument.contains(u'=') && ++i >= AArguments.size())
                return Refused(QStringLiteral("%1 needs a value.").arg(argument));
        } else if (QtOptionsAlone.contains(name) && !argument.contains(u'=')) {
            // Qt's own, taken by the application object
        } else if (argument.startsWith(u'-')) {
            // Any other dash argument lands here, among them "-reverse=1" and "--DEBUGMODE".
            return Refused(QStringLiteral("unknown option \"%1\".").arg(argument));
        } else {
            // Positional arguments are not taken; a slash argument other than the debug switch
            // lands here too.
            return Refused(QStringLiteral("unexpected argument \"%1\".").arg(argument));
        }
    }
    // Nothing asked for help or version and nothing was refused, so Action stays Run.
    return line;
}

QString UsageText()
{
    // The options listed here mirror what ParseCommandLine accepts; a new switch belongs in both.
    return QStringLiteral(
        "Usage: QLXStudio [options]\n"
        "The laboratory workbench of the QLX firmness tester: configurations, single\n"
        "and series measurements, charts, logs, export and the exchange with Lumora.\n"
        "\n"
        "Options:\n"
        "  -DEBUGMODE                    mark the window's caption and report the memory\n"
        "                                still held at the end (/DEBUGMODE, any case)\n"
        "  --unattended-series <folder>  measure a series through the window with nobody\n"
        "                                at it; leave its summary, values and a picture\n"
        "                                of the window in the folder, then end\n"
        "  -h, --help                    show this text and end\n"
        "  --version                     show the program's version and end\n"
        "\n"
        "Qt's own options (-platform, -style, -reverse, ...) are passed on to Qt.\n"
        "\n"
        "Environment:\n"
        "  QLX_SERIAL_PORTS  further serial devices to offer, separated by \":\"\n"
        "  QLX_EXCHANGE_DIR  the private folder of the data exchange with Lumora\n"
        "  QLX_MESSAGE_LOG   write every message to this file as a JSON line instead\n"
        "                    of showing it, answered with its first button\n");
}

} // namespace qlx::studio
