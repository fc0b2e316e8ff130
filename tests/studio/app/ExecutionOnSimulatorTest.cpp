// One measurement through the execution dialog's logic, with the build's
// driver library loaded at run time and qlx-sim on a pseudo-terminal.
#include "studio/app/UMeasurementExecutionForm.h"
#include "studio/binding/UQLX.h"
#include "tests/studio/support/SimulatedInstrument.h"

#include <QEventLoop>
#include <gtest/gtest.h>

namespace qlx::studio::test {
namespace {

class ExecutionOnSimulatorTest : public ::testing::Test {
protected:
    void StartInstrument(const QStringList& AOptions)
    {
        // 2/15 mm and 0.2 kg a sample up to 10 mm; no table step falls on
        // the second-to-last point, so 0.1 mm gives 100 rows.
        ASSERT_TRUE(WriteLinearFruit(instrument.FilePath("fruit.csv"), 77, 4));
        ASSERT_TRUE(instrument.Start(QStringList{"--csv", instrument.FilePath("fruit.csv"), "--step-ratio", "3000"}
                                     + AOptions))
            << instrument.Error().toStdString();
        QLXLibrary().LoadFrom(QStringLiteral(QLX_DLL_PATH));
        ASSERT_EQ(QLXLibrary().LibraryLoadState(), lsLoaded) << QLXLibrary().LoadError().toStdString();
        qlx = std::make_unique<TQLX>();
        qlx->Init();
        ASSERT_TRUE(ProcessEventsUntil([&] { return qlx->Responding(); })) << "the instrument did not respond";
    }
    void TearDown() override
    {
        if (qlx)
            qlx->Quit();
    }

    // The modal part as the window runs it: an event loop until the result is set.
    static std::function<void()> ModalLoop(TMeasurementExecutionForm& AForm, std::function<void()> AWhileShown = {})
    {
        return [&AForm, AWhileShown] {
            QEventLoop loop;
            QObject::connect(&AForm, &TMeasurementExecutionForm::ModalResultChanged, &loop,
                             [&](TMeasurementExecutionForm::TModalResult result) {
                                 if (result != TMeasurementExecutionForm::mrNone)
                                     loop.quit();
                             });
            if (AWhileShown)
                QTimer::singleShot(0, &AForm, AWhileShown);
            loop.exec();
        };
    }

    SimulatedInstrument instrument;
    std::unique_ptr<TQLX> qlx;
};

TEST_F(ExecutionOnSimulatorTest, AMeasurementReturnsTheCurveAtTenthsOfAMillimetre)
{
    StartInstrument({});
    TMeasurementExecutionForm form(*qlx);
    TDataPoints points;
    ASSERT_TRUE(form.ExecuteMeasurement(points, dr01, ModalLoop(form)));
    ASSERT_EQ(points.size(), 100u);
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(points[i].Deflection, 0.1 * double(i), 0.006) << i;
        EXPECT_NEAR(points[i].Force, 0.22 + 1.5 * points[i].Deflection, 0.0015) << i;
    }
    EXPECT_FALSE(qlx->FirmnessReadingAvailable()) << "the dialog acknowledged the reading";
    EXPECT_TRUE(instrument.TakeDriverMessages().isEmpty());
}

TEST_F(ExecutionOnSimulatorTest, AbortCancelsTheArmedReading)
{
    StartInstrument({"--start", "button"}); // nobody presses the button
    TMeasurementExecutionForm form(*qlx);
    TDataPoints points;
    EXPECT_FALSE(form.ExecuteMeasurement(points, dr01, ModalLoop(form, [&] { form.BitBtnAbortClick(); })));
    EXPECT_TRUE(points.empty());
    // The reading command, then the cancel command.
    ASSERT_TRUE(ProcessEventsUntil([&] {
        const QByteArray received = instrument.CommandsReceived();
        return received.mid(received.lastIndexOf('r')).startsWith("ro");
    })) << instrument.CommandsReceived().toStdString();
}

TEST_F(ExecutionOnSimulatorTest, TheInstrumentSwitchedOffEndsTheDialog)
{
    StartInstrument({"--start", "button"});
    TMeasurementExecutionForm form(*qlx);
    TDataPoints points;
    EXPECT_FALSE(form.ExecuteMeasurement(points, dr01,
                                         ModalLoop(form, [&] { instrument.SwitchOff(); })));
    EXPECT_FALSE(qlx->Connected());
    instrument.TakeDriverMessages();
}

} // namespace
} // namespace qlx::studio::test
