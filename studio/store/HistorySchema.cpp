#include "studio/store/HistorySchema.h"

namespace qlx::studio {

const THistoryMigrations& HistoryMigrations()
{
    static const THistoryMigrations migrations{
        {1,
         {
             QStringLiteral("CREATE TABLE schema_info (version INTEGER NOT NULL)"),
             QStringLiteral("INSERT INTO schema_info (version) VALUES (0)"),
             // Each configuration's XML once, named by its SHA-1: series keep
             // small rows, so that reading 10,000 of them reads little.
             QStringLiteral("CREATE TABLE configuration (id TEXT PRIMARY KEY, xml TEXT NOT NULL)"),
             QStringLiteral(
                 "CREATE TABLE series ("
                 " id TEXT PRIMARY KEY, kind INTEGER NOT NULL,"
                 " started_ms BIGINT NOT NULL, ended_ms BIGINT NOT NULL,"
                 " configuration_name TEXT NOT NULL, resolution INTEGER NOT NULL,"
                 " comment TEXT NOT NULL, delivery_code TEXT NOT NULL, time_code TEXT NOT NULL,"
                 " station TEXT NOT NULL, user_login TEXT NOT NULL,"
                 " program_version TEXT NOT NULL, driver_version TEXT NOT NULL,"
                 " instrument_model TEXT NOT NULL, instrument_firmware TEXT NOT NULL,"
                 " source TEXT NOT NULL, fruits INTEGER NOT NULL, deleted_ms BIGINT,"
                 // Count, mean and SD of each value over the series' fruits,
                 // brought up to date with each fruit, in one blob that the
                 // table of series and its trend read with the row.
                 " value_summary BLOB NOT NULL,"
                 " configuration_id TEXT NOT NULL REFERENCES configuration (id))"),
             QStringLiteral("CREATE INDEX series_by_start ON series (started_ms)"),
             QStringLiteral(
                 "CREATE TABLE measurement ("
                 " id TEXT PRIMARY KEY, series_id TEXT NOT NULL REFERENCES series (id),"
                 " idx INTEGER NOT NULL, taken_ms BIGINT NOT NULL, points BLOB NOT NULL)"),
             QStringLiteral("CREATE INDEX measurement_by_series ON measurement (series_id, idx)"),
             QStringLiteral(
                 "CREATE TABLE result ("
                 " measurement_id TEXT NOT NULL REFERENCES measurement (id), series_id TEXT NOT NULL,"
                 " position INTEGER NOT NULL, value_name TEXT NOT NULL, internal_name TEXT NOT NULL,"
                 " unit TEXT NOT NULL, decimals INTEGER NOT NULL, value DOUBLE PRECISION,"
                 " PRIMARY KEY (measurement_id, position))"),
             QStringLiteral("CREATE INDEX result_by_series ON result (series_id)"),
         }},
        {2,
         {
             // The fruits kept here that wait to be sent to the lab's
             // server, in the order they were kept (HistoryOutbox.h).
             QStringLiteral("CREATE TABLE outbox (seq INTEGER PRIMARY KEY, measurement_id TEXT NOT NULL UNIQUE)"),
         }},
    };
    return migrations;
}

} // namespace qlx::studio
