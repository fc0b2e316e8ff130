/*
 * Tests the measurement protocol form. ShowModal puts the given lines into a read-only,
 * fixed-pitch memo, one string per line, replacing any earlier text, and runs modally until the
 * form is accepted. While it runs, the form is centred over its owner.
 */
#include "studio/ui/UMeasurementProtocolForm.h"

#include <QApplication>
#include <QFontInfo>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <gtest/gtest.h>

namespace qlx::studio::test {
namespace {

TEST(ProtocolFormTest, ShowsTheLinesModallyInAFixedPitchReadOnlyBoxCentredOverItsOwner)
{
    const QRect screen = QApplication::primaryScreen()->availableGeometry();
    QWidget owner;
    // The owner lies well inside the screen's available area.
    owner.setGeometry(screen.left() + 40, screen.top() + 30, 700, 560);
    owner.show();

    TMeasurementProtocolForm form(&owner);
    EXPECT_EQ(form.windowTitle(), "Measurement protocol");
    EXPECT_EQ(form.size(), QSize(527, 411));
    QPlainTextEdit* memo = form.MemoProtocol();
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_TRUE(QFontInfo(memo->font()).fixedPitch());
    EXPECT_EQ(memo->font().pixelSize(), 16);

    QStringList seen;
    QPoint centre;
    const QStringList protocols[] = {{"old", "text"}, {"Deflection [mm]; Force [kg]", "0.00; 0.000"}};
    for (const QStringList& protocol : protocols) {
        // The single shot fires inside ShowModal's event loop: it records the text and the form's
        // centre, then accepts, so ShowModal returns.
        QTimer::singleShot(0, &form, [&] {
            seen += memo->toPlainText();
            centre = form.frameGeometry().center();
            form.accept();
        });
        form.ShowModal(protocol);
    }
    // The second call shows only its own lines, so the earlier text was replaced.
    EXPECT_EQ(seen, (QStringList{"old\ntext", "Deflection [mm]; Force [kg]\n0.00; 0.000"}));
    // A tolerance of 2 pixels allows for rounding when the form is centred.
    EXPECT_LE((centre - owner.frameGeometry().center()).manhattanLength(), 2);
}

} // namespace
} // namespace qlx::studio::test
