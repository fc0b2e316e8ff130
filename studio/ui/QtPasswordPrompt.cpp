/*
 * Asks once in a modal input dialog; cancel gives no value, while an accepted empty entry gives an
 * empty string.
 */
#include "studio/ui/QtPasswordPrompt.h"

#include <QInputDialog>
#include <QLineEdit>

namespace qlx::studio::ui {

std::optional<QString> QtPasswordPrompt::AskPassword(const QString& ACaption, const QString& AText)
{
    QInputDialog dialog(FParent);
    dialog.setWindowTitle(ACaption);
    dialog.setLabelText(AText);
    dialog.setTextEchoMode(QLineEdit::Password);
    dialog.setInputMode(QInputDialog::TextInput);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

} // namespace qlx::studio::ui
