#pragma once
// The workbench's history: the store made from the settings (the file
// "history.sqlite" in the data folder, and the lab's server when the
// settings name one), started once the window is shown and stopped at the
// end; the keeper that hands the main window's fruits to it; and the history
// window, whose opened series go back to the main window.

#include "studio/app/HistoryBrowser.h"
#include "studio/app/HistoryKeeper.h"
#include "studio/app/MainFormHistory.h"
#include "studio/store/HistoryServerSettings.h"
#include "studio/store/LocalHistoryStore.h"
#include "studio/ui/QtFileDialogs.h"
#include "studio/ui/QtPasswordPrompt.h"
#include "studio/ui/QtProgressDisplay.h"

#include <QPointer>
#include <functional>
#include <memory>

namespace qlx::studio {

namespace ui {
class HistoryWindow;
}

class TStudioHistory final : public QObject, public IMainFormHistory {
    Q_OBJECT
public:
    // ARetryMs: how often fruits that wait are tried again.
    TStudioHistory(IMessagePresenter& AMessages, THistoryStation AStation, int ARetryMs = 5000);
    ~TStudioHistory() override;

    // The window the history window and its dialogs belong to.
    void SetOwner(QWidget* AOwner);
    // Where a series opened in the history window is shown.
    std::function<void(const THistoryStoredSeries&)> OnOpenSeries;

    // Makes the store the settings name and starts it; why it can only be
    // read is told once.
    void Start(const TQLXStudioSettings& ASettings);
    // Writes what can be written; the rest waits in the pending file (and,
    // for the server, in the local file's queue). A server that takes what
    // comes gets up to ServerFinishMs to take the fruits on their way, so
    // that the lab's history holds them now rather than at the station's
    // next start.
    void Stop();
    static constexpr int ServerFinishMs = 3000;

    IHistoryStore* Store() const { return FStore.get(); }
    ui::HistoryWindow* Window() const;

    void KeepMeasurement(const TQLXMeasurementSeries& ASeries, const TQLXMeasurementConfiguration& AConfiguration,
                         const std::optional<TLumoraParameters>& ALumoraParameters,
                         const TInstrumentVersion& AInstrument, const QDateTime& AFinished) override;
    void KeepReanalysis(const TQLXMeasurementSeries& ASeries, const TQLXMeasurementConfiguration& AConfiguration,
                        const QString& ASource, const QDateTime& AOpened) override;
    void EndSeries() override { FKeeper.EndSeries(); }
    void SettingsChanged(const TQLXStudioSettings& ASettings) override;
    QString StatusText() const override { return FKeeper.StatusText(); }
    void ShowWindow() override;

signals:
    void StatusTextChanged();

private:
    void CloseWindow();
    // The server asks for a password its password file lacks: asked once a run.
    void AskServerPassword();

    IMessagePresenter& FMessages;
    THistoryKeeper FKeeper;
    int FRetryMs;
    QPointer<QWidget> FOwner;
    QString FFileName; // of the store in use
    QString FDataDirectory;
    THistorySettings FSettings; // of the store in use
    std::unique_ptr<IHistoryStore> FStore;
    std::function<void()> FStopStore;
    std::function<void()> FSendNow; // the server's, after a password was given
    std::function<void()> FLetServerTakeWaiting; // the server's, before it stops
    bool FPasswordAsked = false;
    ui::QtPasswordPrompt FPasswordPrompt;
    QtSaveFileDialog FSaveTableDialog;
    QtFolderPicker FImportFolderDialog;
    QtProgressDisplay FProgress;
    std::unique_ptr<THistoryBrowser> FBrowser;
    QPointer<ui::HistoryWindow> FWindow;
};

// The station's description with the driver's version: the file name of the
// loaded library as installed (e.g. "libqlx_dll.so.1.0.0").
THistoryStation WorkbenchHistoryStation(const QString& ALoadedLibraryFile);

} // namespace qlx::studio
