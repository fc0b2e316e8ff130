// The workbench's start-up as the user waits for it: from starting the
// QLXStudio program to its main window shown, with qlx-sim attached (the
// driver logs in on its terminal during start-up). The window is taken as
// shown when the program's unattended run says so on its error channel,
// which it does right after the first show. The second run has the history
// of history_bench (10,000 series of 20 fruits) in its data folder, when
// that benchmark has made it in this build folder.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <unistd.h>

namespace {

const char* const Configuration = R"(<?xml version="1.0" encoding="UTF-8"?>
<MeasurementConfiguration>
  <MeasurementEvaluationConfiguration Name="Demo" Comment="" DisplacementResolution="1">
    <MeasurementEvaluation Type="TQLXMaxForceMeasurementEvaluation" Caption=""/>
  </MeasurementEvaluationConfiguration>
</MeasurementConfiguration>
)";

bool WriteFile(const QString& APath, const QByteArray& AContent)
{
    QDir().mkpath(QFileInfo(APath).absolutePath());
    QFile file(APath);
    return file.open(QIODevice::WriteOnly) && file.write(AContent) == AContent.size();
}

// The driver's record naming the port: 1080 bytes, version 3 at 12, the
// port's name at 478.
QByteArray DriverRecord(const QByteArray& APort)
{
    QByteArray record(1080, '\0');
    record[12] = 3;
    record.replace(478, APort.size(), APort);
    return record;
}

QString LargeHistory()
{
    return QStringLiteral(QLX_BENCH_DATA_DIR) + QStringLiteral("/history-bench/history-form1-10000x20x2000.sqlite");
}

void BM_StartupToMainWindow(benchmark::State& state)
{
    QTemporaryDir home;
    if (state.range(0) == 1) {
        // A second name of the same file (a hard link): the workbench writes
        // nothing into it (no fruit is measured), and its journal lies in the
        // data folder.
        QDir().mkpath(home.filePath("data"));
        if (::link(qPrintable(LargeHistory()), qPrintable(home.filePath("data/history.sqlite"))) != 0) {
            state.SkipWithError("run history_bench first: it makes the large history");
            return;
        }
    }
    QProcess sim;
    sim.start(QStringLiteral(QLX_SIM_PATH), {QStringLiteral("--keep-serving")});
    if (!sim.waitForReadyRead(5000)) {
        state.SkipWithError("qlx-sim did not start");
        return;
    }
    const QByteArray pty = sim.readLine().trimmed();
    const QString config = home.filePath("config");
    WriteFile(config + "/QLXDLL/QLX_DLL.CFG", DriverRecord(pty));
    WriteFile(config + "/Brenlow/QLXStudio/settings.ini",
              "[DATA]\r\nDataDirectoryOption=2\r\nCustomDataDirectory=" + home.filePath("data").toUtf8()
                  + "/\r\nLastActiveQLXMeasurementConfigurationName=Demo\r\n[DEVICE]\r\nFruitsToMeasure=0\r\n");
    WriteFile(home.filePath("data/Demo.config"), Configuration);
    QDir().mkpath(home.filePath("run"));
    QFile::setPermissions(home.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home.path());
    environment.insert("XDG_CONFIG_HOME", config);
    environment.insert("XDG_RUNTIME_DIR", home.filePath("run"));
    environment.insert("QLX_SERIAL_PORTS", QString::fromUtf8(pty));
    environment.insert("QLX_MESSAGE_LOG", home.filePath("messages.jsonl"));
    if (!environment.contains("DISPLAY"))
        environment.insert("QT_QPA_PLATFORM", "offscreen");

    for (auto _ : state) {
        const QString results = home.filePath("results");
        QDir(results).removeRecursively();
        QProcess studio;
        studio.setProcessEnvironment(environment);
        QElapsedTimer clock;
        clock.start();
        studio.setReadChannel(QProcess::StandardError);
        studio.start(QStringLiteral(QLXSTUDIO_PATH), {QStringLiteral("--unattended-series"), results});
        QByteArray said;
        while (!said.contains("window is shown") && clock.elapsed() < 20000 && studio.waitForReadyRead(20000))
            said += studio.readAllStandardError();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (!said.contains("window is shown")) {
            state.SkipWithError("the workbench did not show its window");
            break;
        }
        studio.waitForFinished(20000);
    }
    sim.kill();
    sim.waitForFinished();
}
BENCHMARK(BM_StartupToMainWindow)
    ->ArgName("large_history")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
