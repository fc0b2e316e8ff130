/*
 * Builds made-up history data that comes out the same on every run. MakeCurve shapes a force curve
 * from a seed, and MakeSeries picks a series' texts and start time from its number. MakeEntry
 * seeds a fruit from its series id and index and derives the four results from its curve.
 * GenerateHistory writes such entries into a THistoryDatabase file, and SameCurveBits compares
 * curves by their float bit patterns.
 */
#include "tests/studio/store/GeneratedHistory.h"

#include "studio/store/HistoryDatabase.h"

#include <QSqlQuery>
#include <algorithm>
#include <bit>
#include <cmath>
#include <random>
#include <stdexcept>

namespace qlx::test {
namespace {

// Series number n takes element n modulo the list's size, here and in the two lists below.
const QStringList Configurations{QStringLiteral("Apple firmness"), QStringLiteral("Kiwi ripeness"),
                                 QStringLiteral("Pear 8 mm")};
const QStringList Stations{QStringLiteral("LAB-1"), QStringLiteral("LAB-2"), QStringLiteral("QC-HALL")};
const QStringList Comments{QStringLiteral("Elstar, cold store 3"), QStringLiteral("Braeburn, first picking"),
                           QStringLiteral("Hayward kiwis from the south orchard"), QStringLiteral("")};

double Round(double AValue, int ADecimals)
{
    // For example, Round(6.4837, 3) scales to 6483.7, rounds to 6484 and divides back to 6.484.
    const double scale = std::pow(10.0, ADecimals);
    return std::round(AValue * scale) / scale;
}

// A configuration file of the size the workbench writes for three evaluations.
QString ConfigurationXml(const QString& AName)
{
    QString xml = QStringLiteral("<?xml version=\"1.0\"?>\r\n<MeasurementConfiguration>\r\n"
                                 "  <MeasurementEvaluationConfiguration Name=\"%1\" Comment=\"\" "
                                 "DisplacementResolution=\"1\">\r\n").arg(AName);
    // Each of the three evaluations gets the same Start and End parameters, with CRLF line ends
    // throughout.
    for (const char* type : {"TQLXMaxForceMeasurementEvaluation", "TQLXMeasurementSlopeToMaxEvaluation",
                             "TQLXMeasurementTotalSlopeEvaluation"})
        xml += QStringLiteral("    <MeasurementEvaluation Type=\"%1\" Caption=\"\">\r\n"
                              "      <Parameter Name=\"Start\" Value=\"0.5\" Unit=\"mm\" Description=\"Where the "
                              "line starts, from the first point of the curve\"/>\r\n"
                              "      <Parameter Name=\"End\" Value=\"95\" Unit=\"%\" Description=\"Where the line "
                              "ends, as a share of the way to the maximum force\"/>\r\n"
                              "    </MeasurementEvaluation>\r\n").arg(QLatin1String(type));
    return xml + QStringLiteral("  </MeasurementEvaluationConfiguration>\r\n</MeasurementConfiguration>\r\n");
}

} // namespace

bool SameCurveBits(const studio::TDataPoints& A, const studio::TDataPoints& B)
{
    // The four-iterator std::equal is false when the sizes differ. bit_cast makes equal NaN
    // patterns match and makes -0 differ from +0.
    return std::equal(A.begin(), A.end(), B.begin(), B.end(), [](studio::TDataPoint a, studio::TDataPoint b) {
        return std::bit_cast<std::uint32_t>(a.Deflection) == std::bit_cast<std::uint32_t>(b.Deflection)
            && std::bit_cast<std::uint32_t>(a.Force) == std::bit_cast<std::uint32_t>(b.Force);
    });
}

studio::TDataPoints MakeCurve(int APoints, double APeakForce, unsigned ASeed)
{
    std::mt19937 random(ASeed);
    std::normal_distribution<double> noise(0.0, 0.004);
    studio::TDataPoints points;
    points.reserve(std::size_t(APoints));
    // The peak sits at 60% of the points: for 2000 points it is at i = 1200, a deflection of 120
    // mm.
    const double peakAt = 0.6 * APoints;
    // With APoints 0 the loop never runs and the curve is empty.
    for (int i = 0; i < APoints; ++i) {
        const double x = i / peakAt;
        // A quarter sine rises to 1 at the peak, and after it the force falls by 0.3 per
        // peak-length. So point 1999 of 2000 lies at x ≈ 1.67 with shape ≈ 0.80.
        const double shape = x <= 1.0 ? std::sin(x * M_PI / 2.0) : 1.0 - 0.3 * (x - 1.0);
        // Noise can push the force below zero near the start, and max clamps it to 0.
        const double force = std::max(0.0, APeakForce * shape + noise(random));
        // Deflection is rounded to 2 decimals and force to 3 before the cast to float.
        points.push_back({float(Round(i * 0.1, 2)), float(Round(force, 3))});
    }
    return points;
}

studio::THistorySeries MakeSeries(int ASeriesNumber, const QDateTime& AEnd, int ASpacingHours)
{
    studio::THistorySeries series;
    // A name-based UUID built from the number gives the same series id every time, which the tests
    // use to find series again.
    series.Id = QUuid::createUuidV5(QUuid(), QStringLiteral("series %1").arg(ASeriesNumber));
    series.Kind = studio::THistorySeriesKind::Measured;
    // Series n starts n·ASpacingHours before AEnd; for example, series 3 with 2 hours starts 6
    // hours before.
    series.Started = AEnd.addSecs(-qint64(ASeriesNumber) * ASpacingHours * 3600);
    // Ended starts equal to Started; MakeEntry moves it to each fruit's time.
    series.Ended = series.Started;
    series.ConfigurationName = Configurations[ASeriesNumber % Configurations.size()];
    series.ConfigurationXml = ConfigurationXml(series.ConfigurationName);
    series.Resolution = studio::dr01;
    series.Comment = Comments[ASeriesNumber % Comments.size()];
    // The code is n % 40 + 1 padded to two digits: series 3 gets "D04", and series 40 gets "D01"
    // again.
    series.DeliveryCode = QStringLiteral("D%1").arg(ASeriesNumber % 40 + 1, 2, 10, QLatin1Char('0'));
    // Hours run from 06 to 17: series 3 gets "09:00", and series 12 gets "06:00" again.
    series.TimeCode = QStringLiteral("%1:00").arg(6 + ASeriesNumber % 12, 2, 10, QLatin1Char('0'));
    series.Station = Stations[ASeriesNumber % Stations.size()];
    series.UserLogin = QStringLiteral("tech");
    series.ProgramVersion = QStringLiteral("11.8.18.0");
    series.DriverVersion = QStringLiteral("11.8.18");
    series.InstrumentModel = QStringLiteral("QLX 7");
    series.InstrumentFirmware = QStringLiteral("7.21");
    return series;
}

studio::THistoryEntry MakeEntry(const studio::THistorySeries& ASeries, int AIndex, int APoints)
{
    // XOR of the id's hash with index·7919 gives each fruit its own seed, and the same seed also
    // drives its curve.
    const auto seed = unsigned(qHash(ASeries.Id) ^ unsigned(AIndex * 7919));
    std::mt19937 random(seed);
    // A slow seasonal drift over the series, and fruit-to-fruit spread.
    const double drift = 0.5 * std::sin(ASeries.Started.toSecsSinceEpoch() / 86400.0 / 20.0);
    const double peak = 6.0 + drift + std::normal_distribution<double>(0.0, 0.4)(random);
    studio::THistoryEntry entry{ASeries, {}};
    studio::THistoryMeasurement& measurement = entry.Measurement;
    // Id and time follow from the series and the index, so a fruit made twice is the same fruit;
    // fruits are 20 s apart.
    measurement.Id = QUuid::createUuidV5(ASeries.Id, QString::number(AIndex));
    measurement.Index = AIndex;
    measurement.Time = ASeries.Started.addSecs(20 * AIndex);
    measurement.Points = MakeCurve(APoints, peak, seed);
    double maximum = 0.0;
    int at = 0;
    // Strict > keeps the first highest point, and starting at 0.0 leaves index 0 when no force is
    // positive.
    for (int i = 0; i < int(measurement.Points.size()); ++i)
        if (measurement.Points[std::size_t(i)].Force > maximum)
            maximum = measurement.Points[std::size_t(i)].Force, at = i;
    const double deflection = measurement.Points.empty() ? 0.0 : measurement.Points[std::size_t(at)].Deflection;
    // A deflection of 0, as on an empty curve, gives slope 0 instead of a division by zero.
    const double slope = deflection > 0 ? Round(maximum / deflection, 3) : 0.0;
    measurement.Results = {
        {QStringLiteral("Max. force"), QStringLiteral("MAX-FORCE"), QStringLiteral("kg"), 3, Round(maximum, 3)},
        {QStringLiteral("Deflection to max."), QStringLiteral("DEFLECTION-TO-MAX"), QStringLiteral("mm"), 2,
         Round(deflection, 2)},
        {QStringLiteral("Slope to max."), QStringLiteral("SLOPE-TO-MAX"), QStringLiteral("kg/mm"), 3, slope},
        // Every seventh fruit has no line for its total slope.
        {QStringLiteral("Total slope"), QStringLiteral("TOTAL-SLOPE"), QStringLiteral("kg/mm"), 3,
         AIndex % 7 == 0 ? std::nullopt : std::optional<double>(Round(slope * 0.8, 3))},
    };
    // The returned series ends at this fruit, so writing fruits in order moves its end along.
    entry.Series.Ended = measurement.Time;
    return entry;
}

void GenerateHistory(const QString& AFileName, int ASeries, int AFruits, int APoints, const QDateTime& AEnd)
{
    // Failures to open or to write throw std::runtime_error carrying the database's error text.
    studio::THistoryDatabase database(AFileName, 1000);
    if (!database.Open())
        throw std::runtime_error(database.Error().toStdString());
    // Made again when lost: no need to wait for the disk.
    QSqlQuery(database.Connection()).exec(QStringLiteral("PRAGMA synchronous=OFF"));
    for (int number = 0; number < ASeries; ++number) {
        const studio::THistorySeries series = MakeSeries(number, AEnd);
        // Fruit indices start at 1, as MakeEntry expects.
        for (int index = 1; index <= AFruits; ++index)
            if (!database.Write(MakeEntry(series, index, APoints)))
                throw std::runtime_error(database.Error().toStdString());
    }
}

} // namespace qlx::test
