// Replies holding numbers no instrument can mean, inside otherwise normal
// readings, through the exported functions: the reply is left out like a
// malformed one, the rest of the reading is delivered, and no exported
// function hands out infinity or NaN.
#include "tests/driver/api/ApiFixture.h"
#include "tests/driver/api/HandPlayedInstrument.h"

#include <cmath>

using namespace qlx::test;

namespace {

// Everything a client reads of a reading, in the order a client reads it.
struct Results {
    float last = 0, energy = 0, max = 0, point = 0, size = 0, mass = 0;
    int32_t rows = 0;
    std::vector<float> x, y;
    float speed = 0, distance = 0;

    std::vector<float> floats() const
    {
        std::vector<float> all{last, energy, max, point, size, mass, speed, distance};
        all.insert(all.end(), x.begin(), x.end());
        all.insert(all.end(), y.begin(), y.end());
        return all;
    }
};

Results readEverything()
{
    Results r;
    r.last = QLXReadLastFirmness();
    r.energy = QLXReadEnergy();
    r.rows = QLXGetCoordCnt(2);
    r.x.resize(std::size_t(r.rows) + 1);
    r.y.resize(std::size_t(r.rows) + 1);
    QLXGetGraphCoord(r.x.data(), r.y.data(), r.rows + 1);
    r.max = QLXReadMaxFirmness();
    r.point = QLXMaxFirmnessPoint();
    r.size = QLXReadSize();
    r.mass = QLXReadMass();
    r.speed = QLXMeasureSpeed();
    r.distance = QLXMeasureDistance();
    return r;
}

// A reading of 30 samples that triggers at the fifth, with an extra reply in
// its middle, one after its last sample, and its size and mass replies.
QByteArray reading(const QByteArray& middle, const QByteArray& last, const QByteArray& size,
                   const QByteArray& mass)
{
    QByteArray bytes = "i#";
    for (int j = 0; j < 30; ++j) {
        const int force = j < 20 ? 100 + 300 * j : 5800 - 150 * (j - 20);
        bytes += QByteArray::number(force) + ',' + QByteArray::number(25 * j) + "l#";
        if (j == 14)
            bytes += middle;
    }
    return bytes + last + "100S#" + size + mass + "P@#";
}

} // namespace

class ApiOnHandPlayedLine : public ApiFixture {
protected:
    HandPlayedInstrument line;

    void SetUp() override
    {
        qputenv("QLX_SERIAL_PORTS", line.path().toLocal8Bit());
        writeRecord(dir.path(), line.path());
        QLXInit2(QDir::toNativeSeparators(dir.path()).toLocal8Bit().constData());
        ASSERT_TRUE(waitFor([this] {
            line.pump();
            return QLXBitStatus(7) == 1;
        })) << "the settings read did not end";
    }

    // The probe leaves the top, the reading comes, the probe is back at the top.
    Results measure(const QByteArray& bytes)
    {
        line.send("D@#"); // ready and moving
        EXPECT_TRUE(waitFor([] { return QLXBitStatus(5) == 0; }));
        line.send(bytes);
        EXPECT_TRUE(waitFor([] { return QLXBitStatus(5) == 1; })) << "the reading was not decoded";
        return readEverything();
    }
};

TEST_F(ApiOnHandPlayedLine, NumbersNoInstrumentCanMeanAreLeftOut)
{
    const Results clean = measure(reading("", "", "72.5D#", "183.2M#"));
    ASSERT_GT(clean.rows, 100);
    ASSERT_GT(clean.energy, 0.0f);
    ASSERT_EQ(clean.size, 72.5f);
    ASSERT_EQ(libraryMessages().take().size(), 0);

    const QString leftOut = "The data of the last reading will not be\nreliable: 1 samples could not be read.";
    struct Case {
        const char* what;
        QByteArray middle, last, size, mass;
        QString message;
        bool sizeLost = false, massLost = false;
    };
    const Case cases[] = {
        {"a force beyond any load", "1e300,120l#", "", "72.5D#", "183.2M#", leftOut},
        {"a deflection beyond any travel", "1500,1e300l#", "", "72.5D#", "183.2M#", leftOut},
        {"a last deflection beyond any travel", "", "1500,1e300l#", "72.5D#", "183.2M#", leftOut},
        {"both numbers far out (the slow table)", "1e300,1e12l#", "", "72.5D#", "183.2M#", leftOut},
        {"a force beyond the float range", "3e38,10l#", "", "72.5D#", "183.2M#", leftOut},
        {"a size beyond the float range", "", "", "1e39D#", "183.2M#",
         "The size reading of the QLX could not be read.", true},
        {"a mass beyond the float range", "", "", "72.5D#", "1e39M#",
         "The mass reading of the QLX could not be read.", false, true},
    };
    for (const Case& c : cases) {
        const Results r = measure(reading(c.middle, c.last, c.size, c.mass));
        for (const float value : r.floats())
            ASSERT_TRUE(std::isfinite(value)) << c.what;
        EXPECT_EQ(r.rows, clean.rows) << c.what;
        EXPECT_EQ(r.x, clean.x) << c.what;
        EXPECT_EQ(r.y, clean.y) << c.what;
        EXPECT_EQ(r.energy, clean.energy) << c.what;
        EXPECT_EQ(r.max, clean.max) << c.what;
        EXPECT_EQ(r.point, clean.point) << c.what;
        EXPECT_EQ(r.last, clean.last) << c.what;
        EXPECT_EQ(r.size, c.sizeLost ? -1.0f : clean.size) << c.what;
        EXPECT_EQ(r.mass, c.massLost ? -1.0f : clean.mass) << c.what;
        const QList<LoggedMessage> shown = libraryMessages().take();
        ASSERT_EQ(shown.size(), 1) << c.what;
        EXPECT_EQ(shown[0].caption, "QLX Error") << c.what;
        EXPECT_EQ(shown[0].text, c.message) << c.what;
    }
}
