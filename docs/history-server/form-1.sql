-- The history's tables on the server, form 1. Run as the database's owner,
-- in one transaction, after roles.sql:
--     psql -1 -d qlx_history -f form-1.sql
-- (A workbench that logs in as the owner applies it by itself.)
-- Times are UTC milliseconds, ids are texts; a fruit is kept once, whoever
-- sends it how often.

CREATE TABLE schema_info (version INTEGER NOT NULL);

-- Each configuration's XML once, named by its SHA-1.
CREATE TABLE configuration (id TEXT PRIMARY KEY, xml TEXT NOT NULL);

CREATE TABLE series (
    id TEXT PRIMARY KEY,
    kind INTEGER NOT NULL,
    started_ms BIGINT NOT NULL,
    ended_ms BIGINT NOT NULL,
    configuration_name TEXT NOT NULL,
    resolution INTEGER NOT NULL,
    comment TEXT NOT NULL,
    delivery_code TEXT NOT NULL,
    time_code TEXT NOT NULL,
    station TEXT NOT NULL,
    user_login TEXT NOT NULL,
    program_version TEXT NOT NULL,
    driver_version TEXT NOT NULL,
    instrument_model TEXT NOT NULL,
    instrument_firmware TEXT NOT NULL,
    source TEXT NOT NULL,
    fruits INTEGER NOT NULL,
    deleted_ms BIGINT,
    -- Count, mean and SD of each value over the series' fruits, brought up
    -- to date with each fruit, read with the row by the history window.
    value_summary BYTEA NOT NULL,
    configuration_id TEXT NOT NULL REFERENCES configuration (id)
);
CREATE INDEX series_by_start ON series (started_ms);

CREATE TABLE measurement (
    id TEXT PRIMARY KEY,
    series_id TEXT NOT NULL REFERENCES series (id),
    idx INTEGER NOT NULL,
    taken_ms BIGINT NOT NULL,
    points BYTEA NOT NULL
);
CREATE INDEX measurement_by_series ON measurement (series_id, idx);

CREATE TABLE result (
    measurement_id TEXT NOT NULL REFERENCES measurement (id),
    series_id TEXT NOT NULL,
    position INTEGER NOT NULL,
    value_name TEXT NOT NULL,
    internal_name TEXT NOT NULL,
    unit TEXT NOT NULL,
    decimals INTEGER NOT NULL,
    value DOUBLE PRECISION,
    PRIMARY KEY (measurement_id, position)
);
CREATE INDEX result_by_series ON result (series_id);

-- Stations add fruits; of what is there they change only a series' running
-- count, end and summary, which each new fruit brings up to date. Deleting
-- and restoring series is the owner's.
GRANT SELECT ON schema_info, configuration, series, measurement, result TO qlx_station, qlx_reviewer;
GRANT INSERT ON configuration, series, measurement, result TO qlx_station;
GRANT UPDATE (fruits, ended_ms, value_summary) ON series TO qlx_station;

INSERT INTO schema_info (version) VALUES (1);
