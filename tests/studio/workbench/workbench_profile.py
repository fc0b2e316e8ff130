"""The workbench program in a home of its own, for the tests that run it:
its settings and configuration (scripts/make-demo-profile.py), the exchange
folder, the message log, and the processes a test starts."""
import json
import os
import subprocess
import sys
import tempfile
import time
import unittest


class Profile:
    """A home of its own: settings, the configuration "Demo", the exchange folder."""

    def __init__(self, writer, root, fruits=3, port=None):
        self.root = root
        self.config = os.path.join(root, "config")
        self.exchange = os.path.join(root, "run", "exchange")
        self.messages = os.path.join(root, "messages.jsonl")
        subprocess.run([sys.executable, writer, root, str(fruits)] + ([port] if port else []), check=True)

    def add_settings(self, text):
        """Appends INI lines (with CR LF) to the workbench's settings file."""
        with open(os.path.join(self.config, "Brenlow", "QLXStudio", "settings.ini"), "a", newline="") as f:
            f.write(text.replace("\n", "\r\n"))

    def environment(self, **extra):
        env = dict(os.environ)
        env.update(HOME=self.root, XDG_CONFIG_HOME=self.config, XDG_RUNTIME_DIR=os.path.join(self.root, "run"),
                   QLX_EXCHANGE_DIR=self.exchange, QLX_MESSAGE_LOG=self.messages, QT_QPA_PLATFORM="offscreen")
        env.update(extra)
        return env

    def shown_messages(self):
        if not os.path.exists(self.messages):
            return []
        with open(self.messages, encoding="utf-8") as f:
            return [json.loads(line) for line in f if line.strip()]

    def message_texts(self):
        return [message["text"] for message in self.shown_messages()]


def wait_for(condition, seconds=20):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.05)
    return False


class ProcessTestCase(unittest.TestCase):
    """A temporary folder and the processes of one test, ended with it."""

    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.processes = []

    def tearDown(self):
        for process in self.processes:
            if process.poll() is None:
                process.kill()
                process.wait()
            if process.stdout:
                process.stdout.close()
        self.dir.cleanup()

    def start(self, command, environment=None, stderr=subprocess.STDOUT):
        process = subprocess.Popen(command, env=environment, stdout=subprocess.PIPE, stderr=stderr)
        self.processes.append(process)
        return process
