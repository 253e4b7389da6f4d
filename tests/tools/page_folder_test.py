#!/usr/bin/env python3
"""The page folder of tools/build-web (tools/web/page_folder.py): what it
replaces, what it refuses, and what a build that fails leaves."""
import os
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from tools.web import page_folder  # noqa: E402
from tools.lib.tool_cli import Usage  # noqa: E402


def write(path, text="x"):
    with open(path, "w") as file:
        file.write(text)


def build(out, names):
    with page_folder.staged(out) as folder:
        for name in names:
            write(os.path.join(folder, name), "new " + name)


class PageFolderTest(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.TemporaryDirectory()
        self.out = os.path.join(self.work.name, "web")

    def tearDown(self):
        self.work.cleanup()

    def left_beside(self):
        return sorted(name for name in os.listdir(self.work.name) if name != "web")

    def test_a_page_of_ours_is_replaced_whole(self):
        build(self.out, ["index.html", "old.js"])
        build(self.out, ["index.html", "tavlin.wasm"])
        self.assertEqual(sorted(os.listdir(self.out)),
                         [page_folder.RECORD, "index.html", "tavlin.wasm"])
        with open(os.path.join(self.out, "index.html")) as file:
            self.assertEqual(file.read(), "new index.html")
        self.assertEqual(self.left_beside(), [])

    def test_a_missing_or_empty_folder_takes_a_page(self):
        for made in (False, True):
            with self.subTest(made=made):
                if made:
                    os.mkdir(self.out)
                page_folder.check(self.out)
                build(self.out, ["index.html"])
                self.assertIn("index.html", os.listdir(self.out))
                for name in os.listdir(self.out):
                    os.unlink(os.path.join(self.out, name))
                os.rmdir(self.out)

    def test_anything_the_tool_did_not_write_is_refused_and_kept(self):
        def users_file(out):
            write(os.path.join(out, "thesis.txt"), "mine")

        def marker_of_old(out):
            # A name the tool writes, but no record of having written it.
            os.unlink(os.path.join(out, page_folder.RECORD))
            write(os.path.join(out, "dos-page.js"))

        def link(out):
            os.unlink(os.path.join(out, "index.html"))
            os.symlink("/etc/passwd", os.path.join(out, "index.html"))

        def folder(out):
            os.unlink(os.path.join(out, "index.html"))
            os.mkdir(os.path.join(out, "index.html"))

        def forged_record(out):
            record = os.path.join(out, page_folder.RECORD)
            write(os.path.join(self.work.name, "list"), "index.html\n")
            os.unlink(record)
            os.symlink(os.path.join(self.work.name, "list"), record)

        for name, plant in [("a file of the user's", users_file),
                            ("files named as ours, no record", marker_of_old),
                            ("a link", link), ("a folder", folder),
                            ("a record that is a link", forged_record)]:
            with self.subTest(name):
                build(self.out, ["index.html"])
                plant(self.out)
                before = sorted(os.listdir(self.out))
                with self.assertRaisesRegex(Usage, "which this tool did not write"):
                    page_folder.check(self.out)
                with self.assertRaises(Usage):
                    build(self.out, ["index.html"])
                self.assertEqual(sorted(os.listdir(self.out)), before)
                self.assertEqual([n for n in self.left_beside() if n != "list"], [])
                for entry in os.scandir(self.out):
                    if entry.is_dir(follow_symlinks=False):
                        os.rmdir(entry.path)
                    else:
                        os.unlink(entry.path)
                os.rmdir(self.out)

    def test_a_build_that_fails_leaves_the_old_page_and_no_temporary(self):
        build(self.out, ["index.html"])
        for stop in (RuntimeError, KeyboardInterrupt, SystemExit):
            with self.subTest(stop.__name__):
                with self.assertRaises(stop):
                    with page_folder.staged(self.out) as folder:
                        write(os.path.join(folder, "index.html"), "half")
                        raise stop()
                with open(os.path.join(self.out, "index.html")) as file:
                    self.assertEqual(file.read(), "new index.html")
                self.assertEqual(self.left_beside(), [])

    def test_not_a_folder(self):
        write(self.out)
        with self.assertRaisesRegex(Usage, "is not a folder"):
            page_folder.check(self.out)
        # An empty path would be the current folder.
        with self.assertRaisesRegex(Usage, "needs a folder"):
            page_folder.check("")


if __name__ == "__main__":
    unittest.main()
