#include "studio/app/AboutText.h"

#include "studio/app/AboutLicence.h"

namespace qlx::studio {

QString AboutCaption()
{
    return QStringLiteral("About QLXStudio");
}

QString AboutText(const QString& AAppVersion, const QString& ALibraryFileName, const QString& ALibraryVersion)
{
    // An empty library version reads "(version unknown)" rather than leaving a gap after the file
    // name.
    const QString libraryVersion = ALibraryVersion.isEmpty() ? QStringLiteral("(version unknown)") : ALibraryVersion;
    return QStringLiteral("QLXStudio %1\nDriver library %2 %3\n\nCopyright %4\nLicence: %5. %6")
        .arg(AAppVersion, ALibraryFileName, libraryVersion, QStringLiteral(QLX_COPYRIGHT),
             QStringLiteral(QLX_LICENCE_NAME), QString::fromUtf8(QLX_LICENCE_TEXT));
}

} // namespace qlx::studio
