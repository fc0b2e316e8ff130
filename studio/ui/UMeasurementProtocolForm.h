#pragma once
// Shows the protocol text of a measurement in a fixed-pitch, read-only text
// box, modally and centred over the owner window.

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;

namespace qlx::studio {

class TMeasurementProtocolForm final : public QDialog {
    Q_OBJECT
public:
    static constexpr int ClientWidth = 527;
    static constexpr int ClientHeight = 411;

    explicit TMeasurementProtocolForm(QWidget* AOwner);

    // Replaces the text with the lines and shows the form modally.
    int ShowModal(const QStringList& AProtocol);
    // Replaces the text with the lines.
    void SetProtocol(const QStringList& AProtocol);

    QPlainTextEdit* MemoProtocol() const { return FMemoProtocol; }

protected:
    void showEvent(QShowEvent* AEvent) override;

private:
    QPlainTextEdit* FMemoProtocol;
};

} // namespace qlx::studio
