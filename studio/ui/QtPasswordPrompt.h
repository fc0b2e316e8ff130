#pragma once
// Asks for a password in a modal input dialog over the parent window; what
// is typed is not shown.

#include "studio/app/IPasswordPrompt.h"

#include <QPointer>
#include <QWidget>

namespace qlx::studio::ui {

class QtPasswordPrompt final : public IPasswordPrompt {
public:
    explicit QtPasswordPrompt(QWidget* AParent = nullptr) : FParent(AParent) {}
    void SetParent(QWidget* AParent) { FParent = AParent; }
    std::optional<QString> AskPassword(const QString& ACaption, const QString& AText) override;

private:
    QPointer<QWidget> FParent;
};

} // namespace qlx::studio::ui
