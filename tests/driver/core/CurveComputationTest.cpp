// The end-of-reading computation on its own: raw samples in, worked by hand.
#include "driver/protocol/CurveComputation.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <vector>

using namespace qlx::driver;

TEST(CurveComputation, CurvesWorkedByHand)
{
    struct Case {
        const char* name;
        std::vector<double> force, deflection; // raw
        int trigger;
        float deflectionFactor, forceFactor;
        int begin, count, cursorStart, maxIndex;
        std::vector<double> kg, mm;
        double energy; // joule
    };
    const Case cases[] = {
        // Trigger at sample 5, curve from sample 2 (three before it). The
        // energy sums (d[j] - d[j-1]) x f[j] from sample 3 on: 1+2+3+2.5+2.6.
        {"three samples before the trigger", {100, 200, 300, 1000, 2000, 3000, 2500, 2600},
         {0, 1, 2, 3, 4, 5, 6, 7}, 5, 1.0f, 1.0f, 2, 6, 3, 3,
         {0.3, 1.0, 2.0, 3.0, 2.5, 2.6}, {-3, -2, -1, 0, 1, 2}, 11.1 * 0.001 * 9.81},
        // The trigger among the first three samples: the curve starts at the
        // first sample, and samples 0..2 add no energy.
        {"trigger at the first sample", {1000, 2000, 4000, 4000}, {0, 2, 4, 6}, 0, 1.0f, 1.0f, 0, 4, 0, 2,
         {1, 2, 4, 4}, {0, 2, 4, 6}, 2 * 4 * 0.001 * 9.81},
        // The first maximum wins; the factors scale both axes (step ratio 50:
        // 2 mm a unit; firmness ratio 2000: 2 kg per 1000 raw).
        {"scaled, first maximum", {500, 1000, 1000, 500}, {10, 11, 12, 13}, 11, 2.0f, 2.0f, 0, 4, 1, 1,
         {1, 2, 2, 1}, {-2, 0, 2, 4}, 2 * 1 * 0.001 * 9.81},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> force = c.force;
        std::vector<double> deflection = c.deflection;
        const CurveResult r = computeCurve(force.data(), deflection.data(), int(force.size()), c.trigger,
                                           c.deflectionFactor, c.forceFactor);
        ASSERT_TRUE(r.usable) << r.problem.toStdString();
        EXPECT_EQ(r.begin, c.begin);
        EXPECT_EQ(r.count, c.count);
        EXPECT_EQ(r.cursorStart, c.cursorStart);
        EXPECT_EQ(r.maxIndex, c.maxIndex);
        for (int i = 0; i < c.count; ++i) {
            EXPECT_NEAR(force[std::size_t(r.begin + i)], c.kg[std::size_t(i)], 1e-9) << i;
            EXPECT_NEAR(deflection[std::size_t(r.begin + i)], c.mm[std::size_t(i)], 1e-9) << i;
        }
        EXPECT_NEAR(r.energy, c.energy, 1e-6);
        EXPECT_FLOAT_EQ(r.lastFirmness, float(c.kg.back()));
    }
}

TEST(CurveComputation, UnusableReadingsSayWhy)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        int trigger;
        float deflectionFactor, forceFactor;
        const char* problemStart;
    };
    const Case cases[] = {
        {0, 0.0f, 1.0f, "The last reading cannot be shown"},
        {0, 1.0f, nan, "The last reading cannot be shown"},
        {0, 1.0f, 1001.0f, "The last reading cannot be shown"},
        {0, -1.0f, 1.0f, "The last reading cannot be shown"},
        {99, 1.0f, 1.0f, "The data of the last reading is not usable"},
    };
    for (const Case& c : cases) {
        std::vector<double> force{1000, 2000};
        std::vector<double> deflection{0, 1};
        const CurveResult r = computeCurve(force.data(), deflection.data(), 2, c.trigger, c.deflectionFactor,
                                           c.forceFactor);
        EXPECT_FALSE(r.usable);
        EXPECT_TRUE(r.problem.startsWith(QLatin1String(c.problemStart))) << r.problem.toStdString();
        EXPECT_EQ(force, (std::vector<double>{1000, 2000})) << "left raw";
    }
    // No samples at all.
    EXPECT_FALSE(computeCurve(nullptr, nullptr, 0, 0, 1.0f, 1.0f).usable);
}

TEST(CurveComputation, FactorsFromTheRatios)
{
    EXPECT_FLOAT_EQ(deflectionFactorFrom(100), 1.0f);
    EXPECT_FLOAT_EQ(deflectionFactorFrom(5000), 0.02f);
    EXPECT_FLOAT_EQ(forceFactorFrom(1000), 1.0f);
    EXPECT_FLOAT_EQ(forceFactorFrom(2500), 2.5f);
    // Not read yet (0): factors the curve refuses, never an infinity.
    EXPECT_FLOAT_EQ(forceFactorFrom(0), 0.0f);
    EXPECT_TRUE(std::isnan(deflectionFactorFrom(0)));
}
