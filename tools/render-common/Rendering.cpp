/*
 * Supplies the shared main for the offscreen renderer programs. It uses Qt's offscreen platform
 * unless one is already set, checks for a single folder argument, then draws each Rendering and
 * saves it as a PNG. renderings is only called after QApplication exists, so widgets can be built
 * inside it. A picture that is too large is still written but counts as a failure.
 */
#include "tools/render-common/Rendering.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>
#include <QWidget>

namespace qlx::render {

QPixmap picture(QWidget& widget)
{
    // processEvents lets the shown widget lay out and paint before grab takes the picture.
    widget.show();
    QApplication::processEvents();
    return widget.grab();
}

int renderAll(int argc, char** argv, const char* program, const std::function<std::vector<Rendering>()>& renderings)
{
    // A platform chosen by the caller's environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    const QStringList arguments = QApplication::arguments();
    QTextStream err(stderr);
    // The arguments include the program name, so exactly one folder is required.
    if (arguments.size() != 2) {
        err << "usage: " << program << " <folder>\n";
        return 2;
    }
    const QDir folder(arguments[1]);
    // mkpath(".") creates the folder and any parents, and succeeds if it already exists.
    if (!folder.mkpath(QStringLiteral("."))) {
        err << "cannot create the folder " << folder.path() << "\n";
        return 1;
    }

    int failures = 0;
    for (const Rendering& rendering : renderings()) {
        const QString path = folder.filePath(rendering.fileName);
        const QPixmap pixmap = rendering.render();
        // The size check does not skip the save, so the file is still written.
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

} // namespace qlx::render
