"""Where a sheet is saved, under what name, and what is refused."""

import os

from base import (WINDOWS, DALSI, EXISTUJE, InFolder, JMENO, LONG_NAME, SOUBOR, ULOZIT,
                  run, saved, sheets_in)


class Saving(InFolder):
    def save(self, base_names, name="Eva"):
        """Saves one character, answering with each of `base_names` in turn."""
        answers = [name, "ano"] + base_names + ["ne"]
        code, out, err = run("\n".join(answers + [""]).encode(), self.cwd)
        self.assertEqual((code, err), (0, b""))
        [sheet] = sheets_in(self, out, [name])
        asked = SOUBOR + EXISTUJE * (len(base_names) - 1)
        self.assertEqual(out, JMENO + sheet + b"\n" + ULOZIT + asked + DALSI)
        return sheet

    def test_file_holds_the_sheet(self):
        for name in ["Eva", LONG_NAME]:
            with self.subTest(name=name[:10]):
                sheet = self.save(["Eva"], name=name)
                self.assertEqual(self.read("Eva.txt"), saved(sheet))
                self.assertEqual(os.listdir(self.cwd), ["Eva.txt"])
                os.remove(self.path("Eva.txt"))

    def test_names_as_typed_with_txt_appended(self):
        for base, file in [("a.txt", "a.txt.txt"), ("", ".txt"),
                           ("Šárka", "Šárka.txt"), (" s mezerou ",
                                                     " s mezerou .txt")]:
            with self.subTest(base=base):
                sheet = self.save([base])
                self.assertEqual(self.read(file), saved(sheet))
                os.remove(self.path(file))

    def test_existing_entries_are_refused_and_asked_again(self):
        with open(self.path("soubor.txt"), "wb") as f:
            f.write(b"keep me")
        os.mkdir(self.path("slozka.txt"))
        entries = ["soubor.txt", "slozka.txt"]
        bases = ["soubor", "slozka"]
        if os.name == "posix":
            os.symlink(self.path("missing-target"), self.path("odkaz.txt"))
            entries.append("odkaz.txt")
            bases.append("odkaz")
        sheet = self.save(bases + ["novy"])
        self.assertEqual(self.read("soubor.txt"), b"keep me")
        self.assertEqual(os.listdir(self.path("slozka.txt")), [])
        self.assertEqual(sorted(os.listdir(self.cwd)),
                         sorted(entries + ["novy.txt"]))
        self.assertEqual(self.read("novy.txt"), saved(sheet))

    def test_second_save_under_the_same_name(self):
        answers = b"Eva\nano\nx\nano\nAda\nano\nx\ny\nne\n"
        code, out, err = run(answers, self.cwd)
        self.assertEqual((code, err), (0, b""))
        first, second = sheets_in(self, out, ["Eva", "Ada"])
        self.assertEqual(out.count(EXISTUJE), 1)
        self.assertEqual(self.read("x.txt"), saved(first))
        self.assertEqual(self.read("y.txt"), saved(second))

    def test_missing_folder_fails(self):
        code, out, err = run(b"Eva\nano\nchybi/x\nne\n", self.cwd)
        self.assertEqual(code, 1)
        self.assertRegex(err.decode(), r"\Apostavy: postavu nelze uložit do "
                         r"chybi.x\.txt: [^\n]+; postava nebyla uložena\.\n\Z")
        if not WINDOWS:
            self.assertIn("x.txt: složka neexistuje;", err.decode())
        self.assertTrue(out.endswith(SOUBOR), out)
        self.assertEqual(os.listdir(self.cwd), [])

    def test_a_name_that_cant_be_looked_up_fails(self):
        # A loop of links on the way: whether anything is there can't be
        # told, and nothing is made.
        if WINDOWS:
            self.skipTest("the Windows program has its own words for it")
        os.symlink("smycka", self.path("smycka"))
        code, out, err = run(b"Eva\nano\nsmycka/x\nne\n", self.cwd)
        self.assertEqual(code, 1)
        self.assertEqual(err.decode(), "postavy: postavu nelze uložit do "
                         "smycka/x.txt: příliš mnoho symbolických odkazů v "
                         "cestě, možná smyčka; postava nebyla uložena.\n")
        self.assertTrue(out.endswith(SOUBOR), out)
        self.assertEqual(os.listdir(self.cwd), ["smycka"])

    def test_controls_in_answers_become_replacement_characters(self):
        # No escape sequence reaches a terminal through a sheet, and no
        # control goes into a file name; a tab stays, as scripts may use it.
        answers = b"Eva\x1b[2J\rx\tz\nano\nx\x00y\x1b\xc2\x9b\nne\n"
        code, out, err = run(answers, self.cwd)
        self.assertEqual((code, err), (0, b""))
        [sheet] = sheets_in(self, out, ["Eva\ufffd[2J\ufffdx\tz"])
        self.assertNotIn(b"\x1b", out)
        self.assertEqual(os.listdir(self.cwd), ["x\ufffdy\ufffd\ufffd.txt"])
        self.assertEqual(self.read("x\ufffdy\ufffd\ufffd.txt"), saved(sheet))
