-- The two kinds of login of the lab's history server. Run once per server,
-- as a superuser, before the database's tables are made:
--     psql -d postgres -f roles.sql
-- It can be run again: roles that exist are left as they are.
--
--   qlx_station   the workbenches: read the history and add to it
--   qlx_reviewer  people who look at the history: read only
--
-- Each workbench and each reviewer then gets a login of its own in one of
-- them, for example:
--     CREATE ROLE station_lab1 LOGIN PASSWORD 'secret' IN ROLE qlx_station;
--     CREATE ROLE anna LOGIN PASSWORD 'secret' IN ROLE qlx_reviewer;
DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'qlx_station') THEN
        CREATE ROLE qlx_station NOLOGIN;
    END IF;
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'qlx_reviewer') THEN
        CREATE ROLE qlx_reviewer NOLOGIN;
    END IF;
END
$$;
