#!/usr/bin/env python3
"""Two QLXStudio programs (two stations, each with its own qlx-sim) measure a
series at the same time into one history on a real PostgreSQL server (the
one scripts/history-test-server.sh started): both series arrive whole, each
fruit once, under its station's name.

    two_stations_test.py QLXSTUDIO QLX_SIM PROFILE_WRITER SERVER_STATE FORM_SQL
"""
import os
import subprocess
import sys
import unittest
import uuid

from workbench_profile import Profile, ProcessTestCase

STUDIO, QLX_SIM, PROFILE_WRITER, SERVER_STATE, FORM_SQL = sys.argv[1:6]
FRUITS = 3


def server_state():
    with open(SERVER_STATE, encoding="utf-8") as f:
        return dict(line.strip().split("=", 1) for line in f if "=" in line)


class TwoStationsTest(ProcessTestCase):
    def setUp(self):
        super().setUp()
        self.server = server_state()
        if "QLX_PG_UNAVAILABLE" in self.server:
            self.skipTest(self.server["QLX_PG_UNAVAILABLE"])
        name = "stations_" + uuid.uuid4().hex[:10]
        self.database, self.owner, self.login = name, name + "_owner", name + "_station"
        self.admin("CREATE ROLE %s LOGIN PASSWORD 'pw-owner'" % self.owner)
        self.admin("CREATE ROLE %s LOGIN PASSWORD 'pw-station' IN ROLE qlx_station" % self.login)
        self.admin("CREATE DATABASE %s OWNER %s" % (self.database, self.owner))
        self.addCleanup(self.drop)
        self.admin("ALTER SCHEMA public OWNER TO %s" % self.owner, self.database)
        # The administrator makes the tables as the database's owner.
        subprocess.run(["psql", "-q", "-X", "-v", "ON_ERROR_STOP=1", "-1", "-h", self.server["QLX_PG_SOCKET"],
                        "-p", self.server["QLX_PG_PORT"], "-U", self.owner, "-d", self.database, "-f", FORM_SQL],
                       env=dict(os.environ, PGPASSWORD="pw-owner"), check=True, stdout=subprocess.DEVNULL)

    def psql(self, sql, database="postgres", user=None, password=None):
        environment = dict(os.environ)
        if password:
            environment["PGPASSWORD"] = password
        done = subprocess.run(["psql", "-X", "-A", "-t", "-v", "ON_ERROR_STOP=1", "-h", self.server["QLX_PG_SOCKET"],
                               "-p", self.server["QLX_PG_PORT"], "-U", user or self.server["QLX_PG_ADMIN"],
                               "-d", database, "-c", sql],
                              env=environment, check=True, capture_output=True, text=True)
        return [line.split("|") for line in done.stdout.splitlines() if line]

    def admin(self, sql, database="postgres"):
        return self.psql(sql, database)

    def drop(self):
        self.admin("DROP DATABASE IF EXISTS %s WITH (FORCE)" % self.database)
        for role in (self.owner, self.login):
            self.admin("DROP ROLE IF EXISTS %s" % role)

    def station(self, name):
        """A profile pointed at the server, its password in its own password file, and its qlx-sim."""
        sim = self.start([QLX_SIM], stderr=subprocess.DEVNULL)
        pty = sim.stdout.readline().decode().strip()
        self.assertTrue(pty, "qlx-sim gave no terminal")
        root = os.path.join(self.dir.name, name)
        os.makedirs(root)
        profile = Profile(PROFILE_WRITER, root, FRUITS, pty)
        profile.add_settings("[HISTORY]\nLocation=Server\nHost=%s\nPort=%s\nDatabase=%s\nUser=%s\nTlsMode=disable\n"
                             "Station=%s\n" % (self.server["QLX_PG_HOST"], self.server["QLX_PG_PORT"], self.database,
                                               self.login, name))
        password_file = os.path.join(root, "pgpass")
        with open(password_file, "w", encoding="utf-8") as f:
            f.write("*:*:%s:%s:pw-station\n" % (self.database, self.login))
        os.chmod(password_file, 0o600)
        environment = profile.environment(QLX_SERIAL_PORTS=pty, PGPASSFILE=password_file)
        return profile, environment, root

    def test_two_stations_measuring_at_once_keep_every_fruit_once_on_the_server(self):
        stations = [self.station(name) for name in ("station-a", "station-b")]
        runs = [self.start([STUDIO, "--unattended-series", os.path.join(root, "results")], environment)
                for _, environment, root in stations]
        for run, (profile, _, _) in zip(runs, stations):
            output, _ = run.communicate(timeout=180)
            self.assertEqual(run.returncode, 0, output.decode(errors="replace") + "\n".join(profile.message_texts()))
            self.assertEqual([m["caption"] for m in profile.shown_messages() if m["caption"] == "History"], [])

        series = self.psql("SELECT station, fruits, kind, configuration_name FROM series ORDER BY station",
                           self.database)
        self.assertEqual(series, [["station-a", str(FRUITS), "0", "Demo"], ["station-b", str(FRUITS), "0", "Demo"]])
        fruits = self.psql("SELECT s.station, m.idx FROM measurement m JOIN series s ON s.id = m.series_id"
                           " ORDER BY s.station, m.idx", self.database)
        expected = [[name, str(index)] for name in ("station-a", "station-b") for index in range(1, FRUITS + 1)]
        self.assertEqual(fruits, expected, "each fruit once")
        results = self.psql("SELECT count(*) FROM result WHERE value IS NOT NULL", self.database)
        self.assertGreater(int(results[0][0]), 0)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
