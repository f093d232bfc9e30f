#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks that the generators in tools/ make the committed pictures and sounds.

Each generator runs into a temporary folder; every file it writes must be
the committed file byte for byte, and every committed picture or sound must
be one it writes.  Run with Debian's Python (Pillow from python3-pil):

    /usr/bin/python3 tests/tools/test_generated_files.py

BURROWIX_SOURCE_DIR names the source tree; by default it is the one this
file is in.
"""

import os
import subprocess
import sys
import tempfile
import unittest

SOURCE_DIR = os.environ.get("BURROWIX_SOURCE_DIR") or os.path.dirname(
    os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# Each generator and the folder its files are committed in.
GENERATORS = {
    "pictures": ("tools/make_pictures.py", "assets"),
    "media": ("tools/make_media.py", "media"),
}

# The kinds of file the generators make: any such file committed in their
# folders has to be one they make.
GENERATED_SUFFIXES = (".bmp", ".ico", ".jpg", ".mid", ".png", ".wav")

GENERATOR_TIMEOUT = 300


def files_under(folder):
    """Paths of every file below `folder`, relative to it, with '/'."""
    found = set()
    for root, _dirs, files in os.walk(folder):
        for name in files:
            path = os.path.relpath(os.path.join(root, name), folder)
            found.add(path.replace(os.sep, "/"))
    return found


def describe_difference(committed, made):
    """Why two byte strings differ, in words."""
    if len(committed) != len(made):
        size = "committed %d bytes, made %d bytes" % (len(committed), len(made))
    else:
        size = "both %d bytes" % len(made)
    first = next((i for i, (a, b) in enumerate(zip(committed, made)) if a != b),
                 min(len(committed), len(made)))
    return "%s, first difference at byte %d" % (size, first)


class GeneratedFilesTest(unittest.TestCase):
    def check_generator(self, key):
        script, folder = GENERATORS[key]
        committed_dir = os.path.join(SOURCE_DIR, folder)
        with tempfile.TemporaryDirectory(prefix="burrowix-%s-" % key) as out:
            # From a folder of its own, so that nothing depends on where it
            # is started, and without writing bytecode into the source tree.
            env = dict(os.environ, PYTHONDONTWRITEBYTECODE="1")
            run = subprocess.run(
                [sys.executable, "-B", os.path.join(SOURCE_DIR, script),
                 "-o", out],
                cwd=out, env=env, capture_output=True, text=True,
                timeout=GENERATOR_TIMEOUT)
            self.assertEqual(run.returncode, 0, "%s failed:\n%s%s" % (
                script, run.stdout, run.stderr))
            made = files_under(out)
            self.assertTrue(made, "%s wrote nothing into %s" % (script, out))

            rerun = "rerun /usr/bin/python3 %s and commit %s/" % (script,
                                                                 folder)
            for name in sorted(made):
                with self.subTest(file="%s/%s" % (folder, name)):
                    committed_path = os.path.join(committed_dir, name)
                    if not os.path.isfile(committed_path):
                        self.fail("%s makes %s/%s, which is not committed: %s"
                                  % (script, folder, name, rerun))
                    with open(committed_path, "rb") as f:
                        committed = f.read()
                    with open(os.path.join(out, name), "rb") as f:
                        fresh = f.read()
                    if committed != fresh:
                        self.fail("%s/%s is not what %s makes (%s): %s, or "
                                  "check the versions of Pillow and the fonts"
                                  % (folder, name, script,
                                     describe_difference(committed, fresh),
                                     rerun))

        stale = sorted(name for name in files_under(committed_dir)
                       if name.endswith(GENERATED_SUFFIXES)
                       and name not in made)
        self.assertEqual(stale, [], "committed in %s/ but not made by %s"
                         % (folder, script))

    def test_pictures_are_what_the_picture_generator_makes(self):
        self.check_generator("pictures")

    def test_sounds_are_what_the_media_generator_makes(self):
        self.check_generator("media")


if __name__ == "__main__":
    unittest.main(verbosity=2)
