#pragma once
// The configuration editor's window: renders the state of the editor's
// logic and forwards every action of the user to its handlers. Created for
// one modal showing by QtConfigurationEditor.

#include "studio/ui/SwitchButton.h"

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace qlx::studio {

class TMeasurementEvaluationConfigurationForm;

class MeasurementEvaluationConfigurationDialog : public QDialog {
    Q_OBJECT
public:
    explicit MeasurementEvaluationConfigurationDialog(TMeasurementEvaluationConfigurationForm& AForm,
                                                      QWidget* AOwner = nullptr);
    ~MeasurementEvaluationConfigurationDialog() override;

    // Re-reads the whole state of the logic.
    void refresh();

    static constexpr int ClientWidth = 561;
    static constexpr int ClientHeight = 603;

protected:
    void showEvent(QShowEvent* AEvent) override;
    // Escape asks like Cancel; the dialog closes only when the logic says so.
    void done(int AResult) override;

private:
    QWidget* buildSettings();
    QWidget* buildEvaluationLists();
    QWidget* buildParameterList();
    QWidget* buildButtons();
    QPushButton* resolutionButton(const QString& AName, const QString& ACaption, TSpeedButtonControl& AState);
    void forward(const std::function<void()>& AHandler);
    void selectRefusedName();

    TMeasurementEvaluationConfigurationForm& FForm;
    QList<QObject*> FFocusExits;
    QLineEdit* EdtConfigurationName = nullptr;
    QPlainTextEdit* MemoComment = nullptr;
    TSwitchList FResolutionButtons;
    QListWidget* ListBoxAvailableEvaluations = nullptr;
    QListWidget* ListBoxAddedEvaluations = nullptr;
    QTreeWidget* ListViewEvaluationParameterInformation = nullptr;
    QPushButton* BitBtnSaveConfiguration = nullptr;
};

} // namespace qlx::studio
