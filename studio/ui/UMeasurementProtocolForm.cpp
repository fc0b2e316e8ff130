/*
 * A dialog holding one read-only text box that fills it without margins. ShowModal sets the text,
 * runs exec and returns its result, and showEvent centres the dialog over its parent each time it
 * is shown.
 */
#include "studio/ui/UMeasurementProtocolForm.h"

#include "studio/ui/WindowPlacement.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace qlx::studio {

TMeasurementProtocolForm::TMeasurementProtocolForm(QWidget* AOwner)
    : QDialog(AOwner)
{
    setWindowTitle(QStringLiteral("Measurement protocol"));
    resize(ClientWidth, ClientHeight);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FMemoProtocol = new QPlainTextEdit(this);
    FMemoProtocol->setObjectName(QStringLiteral("MemoProtocol"));
    FMemoProtocol->setReadOnly(true);
    FMemoProtocol->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Courier New where it is installed, else the system's fixed-pitch font.
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    // If the requested family resolves to a font that is not fixed-pitch, the system's fixed font
    // family is used so that the protocol's columns line up.
    if (!QFontInfo(font).fixedPitch())
        font.setFamily(QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    font.setPixelSize(16);
    FMemoProtocol->setFont(font);
    layout->addWidget(FMemoProtocol);
}

void TMeasurementProtocolForm::SetProtocol(const QStringList& AProtocol)
{
    // The lines are joined with newlines; an empty list clears the text.
    FMemoProtocol->setPlainText(AProtocol.join(u'\n'));
}

int TMeasurementProtocolForm::ShowModal(const QStringList& AProtocol)
{
    SetProtocol(AProtocol);
    return exec();
}

void TMeasurementProtocolForm::showEvent(QShowEvent* AEvent)
{
    QDialog::showEvent(AEvent);
    // Centring comes after the base showEvent, when the dialog has its size.
    CentreOverOwner(*this, parentWidget());
}

} // namespace qlx::studio
