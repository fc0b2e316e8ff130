// qlx-render-windows <folder>: draws each of the driver's windows and the
// workbench's dialogs offscreen and writes one PNG file per picture into
// the folder. See --help.
#include "tools/render-windows/Renderings.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>

namespace {

const char* const usage =
    "usage: qlx-render-windows <folder>\n"
    "       qlx-render-windows --help | --version\n"
    "\n"
    "Draws each of the driver's windows and the workbench's dialogs offscreen\n"
    "and writes one PNG file per picture into <folder> (created if missing).\n"
    "Fails when a picture cannot be written or is larger than 1366 x 768.\n"
    "To name a folder that starts with \"-\", write ./-name.\n";

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    const QStringList arguments = QApplication::arguments();
    QTextStream err(stderr);
    if (arguments.size() == 2 && (arguments[1] == QLatin1String("--help") || arguments[1] == QLatin1String("-h"))) {
        QTextStream(stdout) << usage;
        return 0;
    }
    if (arguments.size() == 2 && arguments[1] == QLatin1String("--version")) {
        QTextStream(stdout) << "qlx-render-windows " QLX_VERSION "\n";
        return 0;
    }
    if (arguments.size() != 2) {
        err << usage;
        return 2;
    }
    // An option is never taken for a folder name: a typo would otherwise
    // leave a folder named like the option.
    if (arguments[1].startsWith(QLatin1Char('-'))) {
        err << "qlx-render-windows: unknown option " << arguments[1] << "\nTry qlx-render-windows --help.\n";
        return 2;
    }
    const QDir folder(arguments[1]);
    if (!folder.mkpath(QStringLiteral("."))) {
        err << "cannot create the folder " << folder.path() << "\n";
        return 1;
    }

    int failures = 0;
    for (const qlx::render::Rendering& rendering : qlx::render::renderings()) {
        const QString path = folder.filePath(rendering.fileName);
        const QPixmap pixmap = rendering.render();
        // Every window must fit the smallest screen the lab uses.
        if (pixmap.width() > 1366 || pixmap.height() > 768) {
            err << path << " is " << pixmap.width() << " x " << pixmap.height() << ", larger than 1366 x 768\n";
            ++failures;
        }
        if (pixmap.save(path, "PNG")) {
            QTextStream(stdout) << path << "\n";
        } else {
            err << "cannot write " << path << "\n";
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
