#pragma once
// The real main window on the offscreen platform, its logic on the fakes of
// the form's tests; the fixture's own form is not used.

#include "studio/ui/QLXStudioMainWindow.h"
#include "tests/studio/app/MainFormFixture.h"

#include <QPainter>
#include <QPushButton>
#include <QTest>

namespace qlx::studio::test {

// The window made of the fixture's fakes; the fixture's own form is not used.
class MainWindowTest : public MainFormTest {
protected:
    void SetUp() override
    {
        writeConfiguration(EvaluationConfiguration("Apple", "MST"), "for the screenshots");
        writeConfiguration(EvaluationConfiguration("Pear", "M"));
        auto qlxObject = std::make_unique<LoggedFakeQLX>(log);
        windowQlx = qlxObject.get();
        windowQlx->setBit(FakeQLX::LinkOpen, true);
        dialogs.instrument = windowQlx;
        auto watcherObject = std::make_unique<FakeWatcher>(log);
        const TKnownFolders folders{folder.path() + "/appdata", folder.path() + "/shared", folder.path() + "/user"};
        window = std::make_unique<QLXStudioMainWindow>([&](IMeasurementChart& chart, ISummaryChart& summary) {
            return std::make_unique<TQLXStudioMainForm>(TQLXStudioMainFormParts{
                std::move(qlxObject), std::move(watcherObject), dispatcher, messages, dialogs, chart, summary,
                exchange, logging, seriesFiles, QStringLiteral("11.8.18.0"), {QStringLiteral("QLXStudio")}, folders});
        });
        TQLXStudioMainForm& form = window->form();
        form.QLXConnect();
        form.Initialize();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        messages.clear();
    }
    void TearDown() override
    {
        messages.scriptAnswer(MessageAnswer::Yes);
        window->close();
        window.reset();
    }
    template <typename T = QWidget>
    T* child(const char* name) const
    {
        T* found = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    void clickCaptionBar(TCategoryPanel panel)
    {
        QTest::mouseClick(&window->panel(panel), Qt::LeftButton, {}, QPoint(40, 10));
    }
    void measure(int fruits)
    {
        for (int i = 0; i < fruits; ++i)
            dialogs.measurements.push_back(RisingCurve(40 + 10 * i, 1.0f + 0.2f * float(i)));
        messages.scriptAnswer(MessageAnswer::Yes); // go on without Lumora
        QTest::mouseClick(child<QPushButton>("BitBtnAllMeasurements"), Qt::LeftButton);
        window->measurementChart().flush();
        window->summaryChart().flush();
        QCoreApplication::processEvents(); // the layout follows the new panel heights
    }

    LoggedFakeQLX* windowQlx = nullptr;
    std::unique_ptr<QLXStudioMainWindow> window;
};

// The window as the screen shows it, with a pop-up menu over it.
inline QImage windowPicture(QWidget& window, QWidget* popup = nullptr)
{
    QImage picture(window.size(), QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.drawPixmap(0, 0, window.grab());
    if (popup)
        painter.drawPixmap(window.mapFromGlobal(popup->pos()), popup->grab());
    return picture;
}

inline void saveScreenshot(const QImage& picture, const char* name)
{
    if (!qEnvironmentVariableIsEmpty("QLX_SCREENSHOT_DIR")) {
        EXPECT_TRUE(picture.save(qEnvironmentVariable("QLX_SCREENSHOT_DIR") + '/' + name));
    }
}

} // namespace qlx::studio::test
