#pragma once
// Made-up histories for tests, benchmarks and pictures: series of fruits
// whose curves look like apples and kiwis (a rise, a peak, a yield), with
// the four values of the built-in evaluations, codes, stations and
// comments spread so that every filter finds something.

#include "studio/store/HistoryRecords.h"

#include <QString>

namespace qlx::test {

// Both curves hold the same floats bit for bit (NaN payloads and -0 too).
bool SameCurveBits(const studio::TDataPoints& A, const studio::TDataPoints& B);

// A curve of APoints points at 0.1 mm that peaks near APeakForce kg.
studio::TDataPoints MakeCurve(int APoints, double APeakForce, unsigned ASeed);

// The ASeriesNumber-th series of a history (deterministic): its
// configuration, codes, station, comment and start (one series every
// ASpacingHours before AEnd).
studio::THistorySeries MakeSeries(int ASeriesNumber, const QDateTime& AEnd, int ASpacingHours = 2);

// Fruit AIndex (from 1) of the series with its curve and results.
studio::THistoryEntry MakeEntry(const studio::THistorySeries& ASeries, int AIndex, int APoints);

// Writes ASeries series of AFruits fruits of APoints points to the file,
// straight through the database (no worker, not synced).
void GenerateHistory(const QString& AFileName, int ASeries, int AFruits, int APoints, const QDateTime& AEnd);

} // namespace qlx::test
