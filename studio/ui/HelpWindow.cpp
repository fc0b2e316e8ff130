/*
 * Builds the help dialog. A text browser is filled from HelpHtml, and a button box holds About,
 * which runs the supplied callback, and Close, which closes the dialog. HelpHtml writes the fixed
 * workflow steps and a key table: the rows from AKeys come first, then two fixed rows for Tab and
 * for Enter or Space.
 */
#include "studio/ui/HelpWindow.h"

#include "studio/ui/FocusedButtonKeys.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace qlx::studio {

HelpWindow::HelpWindow(const QList<TKey>& AKeys, std::function<void()> AShowAbout, QWidget* AOwner)
    : QDialog(AOwner)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("QLXStudio help"));
    auto* layout = new QVBoxLayout(this);
    auto* text = new QTextBrowser;
    text->setObjectName(QStringLiteral("HelpText"));
    text->setHtml(HelpHtml(AKeys));
    // Stretch 1 gives the text all the extra height, while the buttons keep their size.
    layout->addWidget(text, 1);
    auto* buttons = new QDialogButtonBox;
    QPushButton* about = buttons->addButton(QStringLiteral("About QLXStudio…"), QDialogButtonBox::ActionRole);
    about->setObjectName(QStringLiteral("BtnAbout"));
    QPushButton* close = buttons->addButton(QDialogButtonBox::Close);
    close->setObjectName(QStringLiteral("BtnClose"));
    // As the default button, Close is pressed by Enter when the focus is in the text. When a
    // button has the focus, FocusedButtonKeys presses that button instead.
    close->setDefault(true);
    // The dialog is the connection's context, so the callback is no longer called once the dialog
    // is destroyed.
    connect(about, &QPushButton::clicked, this, std::move(AShowAbout));
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    layout->addWidget(buttons);
    // Enter and Return then press About or Close, whichever has the focus.
    FocusedButtonKeys::Install(this);
    // Fits beside the window on a 1024 x 768 screen.
    resize(520, 560);
}

QString HelpWindow::HelpHtml(const QList<TKey>& AKeys)
{
    QString keys;
    for (const TKey& key : AKeys)
        keys += QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>")
                    .arg(key.Key.toString(QKeySequence::NativeText).toHtmlEscaped(), key.Action.toHtmlEscaped());
    // %1 comes before the fixed rows, so the supplied keys head the table.
    return QStringLiteral(
               "<h3>Measuring</h3>"
               "<ol>"
               "<li>Choose the configuration under CONFIGURATION; New, Copy, Edit and Del manage them.</li>"
               "<li>Enter the number of fruits of a series under DEVICE CONTROL.</li>"
               "<li>ONE measures one fruit, ALL the series; ALL turns into Pause and Continue while a series "
               "runs. Place each fruit under the probe and press the button on the instrument; Abort (or Esc) "
               "stops the waiting.</li>"
               "<li>Pick a fruit by its curve or its legend entry in the summary, or with the arrows; a double "
               "click on the upper chart shows its protocol.</li>"
               "<li>EXP exports the curves of the series, PDF writes its report, Clear starts a new series.</li>"
               "</ol>"
               "<h3>Keys</h3>"
               "<table cellspacing=\"4\">%1"
               "<tr><td><b>Tab</b>, <b>Shift+Tab</b></td><td>Next, previous control</td></tr>"
               "<tr><td><b>Enter</b>, <b>Space</b></td><td>Press the button that has the focus</td></tr>"
               "</table>")
        .arg(keys);
}

} // namespace qlx::studio
