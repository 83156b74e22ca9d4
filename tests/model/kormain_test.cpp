/*
 * Checks the readers that fill the program's global data at start: file table, name lists,
 * languages, letterings and tuning values, and the exit procedure that releases the lists. The
 * tests write small input files into the fixture's data folder, call a reader and compare the
 * global it fills, the log and the error text. A fatal error shows as a HalvornError whose text
 * stays readable through error_message(), so loops call reset_myerror() before the next case.
 * Order matters for the letterings: languages and races are read and a language is chosen before
 * them.
 */
#include "model/kormain.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/textfile.h"
#include "model/hud.h"
#include "model/items.h"
#include "model/namelists.h"
#include "model/sounddef.h"
#include "model/tuning.h"
#include "support/datadir_fixture.h"

namespace {

// The shared data folder with the definition and graphics folders.
struct DataDir : DataFolder {
    // The base set-up has to run first, because the two folders are given by relative paths and
    // belong in the data folder it prepares.
    void SetUp() override {
        DataFolder::SetUp();
        std::filesystem::create_directories("objectdef");
        std::filesystem::create_directories("grafic");
    }
    // The log's lines as written, with their times.
    std::vector<std::string> stamped_log() const { return split_lines(read_file(dir.path + "/log.txt")); }
    // Gives an empty string for an empty log, since back() on an empty vector is undefined; a test
    // then fails on the comparison instead.
    std::string last_log() const {
        std::vector<std::string> l = log();
        return l.empty() ? "" : l.back();
    }
};

}  // namespace

// Covers the table entries as they stand before use, then a write and read through one entry under
// both kinds of installation.
TEST_F(DataDir, FileTableEntriesAndTheScrambledInstallation) {
    struct Row {
        int32_t id;
        const char* dir;
        const char* name;
    };
    const Row rows[] = {
        {FID_EPI, "", "episode.txt"},
        {FID_OCH, "objectdef/chain", "*.txt"},
        {FID_MIS, "", "*.mis"},
        {FID_CFG, ".", "config.txt"},
        {FID_LOG, "output", "log.txt"},
        {FID_SHD, "shader", "*.txt"},
        {FID_SND, "sound", "sounddef.txt"},
        {FID_TMP3, "", "*.txt"},
        {FID_OEM, "objectdef/emitter", "*.txt"},
        {FID_CRD, "objectdef", "credits.txt"},
    };
    // The id is the index into FILES, so a changed id constant shows up here as a wrong folder or
    // name. OMODE is 0 while an entry has no open file.
    for (const Row& r : rows) {
        EXPECT_EQ(FILES[r.id].DIRNAME, r.dir) << r.id;
        EXPECT_EQ(FILES[r.id].FNAME, r.name) << r.id;
        EXPECT_EQ(FILES[r.id].RMODE, MNORMAL);
        EXPECT_EQ(FILES[r.id].WMODE, MNORMAL);
        EXPECT_EQ(FILES[r.id].OMODE, 0);
    }

    // A normal installation writes and reads only the ".ctx" twins, missions included.
    set_installation(false);
    EXPECT_FALSE(DEVPLACE);
    EXPECT_EQ(TXTEXTS, "ctx");
    EXPECT_EQ(MISEXTS, "ctx");
    std::filesystem::create_directories("campaign/main");
    // Folder and name are stored in the FID_MIS entry first; the create, write, read and close
    // calls after that pass only the id.
    TEXT_CHDIR(FID_MIS, "campaign/main");
    TEXT_ASSIGN(FID_MIS, "L01." + MISEXTS);
    ASSERT_EQ(TEXT_CREATE(FID_MIS), 0);
    TEXT_WRITELN(FID_MIS, "6");
    TEXT_CLOSE(FID_MIS);
    EXPECT_TRUE(file_exists("campaign/main/L01.ctx"));
    EXPECT_FALSE(file_exists("campaign/main/L01.mis"));
    ASSERT_EQ(TEXT_OPENREAD(FID_MIS), 0);
    // The line read is left in TEXT_LASTLINE, without its line end.
    TEXT_READLN(FID_MIS);
    EXPECT_EQ(TEXT_LASTLINE, "6");
    TEXT_CLOSE(FID_MIS);
    // Plain text would be "6" with CR and LF. The bytes on disk differ although the read above
    // gave "6" back, so writing changes the content and reading undoes it.
    EXPECT_NE(read_file("campaign/main/L01.ctx"), "6\r\n");

    // The installation kind is global state; with true both DEVPLACE and DEVMODE are on.
    set_installation(true);
    EXPECT_TRUE(DEVPLACE);
    EXPECT_TRUE(DEVMODE);
}

// Runs four readers through the same cases: a good file, a file without entries and no file.
TEST_F(DataDir, NameListReadersLogTheirCountAndFailOnAMissingOrEmptyFile) {
    // One reader with its input file, the global list it fills, the log line after success and the
    // whole error text. The sprite list words its error as a sentence, the other three give just
    // the path.
    struct Reader {
        void (*read)();
        const char* file;
        const STRINGLIST* list;
        const char* logged;
        const char* fatal;
    };
    const Reader readers[] = {
        {READ_RACES, "objectdef/races.txt", &RACEDEFNAMELIST, "3 races listed", "objectdef/races.txt"},
        {READ_PASSIVETYPES, "objectdef/passivetypes.txt", &PSTYPDEFNAMELIST, "3 passive types listed",
         "objectdef/passivetypes.txt"},
        {READ_WEAPONTYPES, "objectdef/weapontypes.txt", &WPTYPDEFNAMELIST, "3 weapon types listed",
         "objectdef/weapontypes.txt"},
        {READ_SPRITENAMES, "grafic/imglist.txt", &SPRITENAMELIST, "3 spritenames listed",
         "file imglist.txt could not be read"},
    };
    for (const Reader& r : readers) {
        SCOPED_TRACE(r.file);
        // A comment line is dropped; an empty line is an entry.
        write_file(r.file, crlf({"alpha", "// not an entry", "", "gamma"}));
        r.read();
        ASSERT_FALSE(ISERROR()) << error_message();
        EXPECT_EQ(r.list->LIST, (std::vector<std::string>{"alpha", "", "gamma"}));
        EXPECT_EQ(last_log(), r.logged);

        // Comment lines are dropped before counting, so a file holding only a comment has zero
        // entries and fails like an empty one.
        for (const char* content : {"", "// only a comment\r\n"}) {
            write_file(r.file, content);
            EXPECT_THROW(r.read(), HalvornError);
            EXPECT_EQ(error_message(), r.fatal);
            reset_myerror();
        }
        // A missing file must give the same text as one without entries.
        std::filesystem::remove(r.file);
        EXPECT_THROW(r.read(), HalvornError);
        EXPECT_EQ(error_message(), r.fatal);
        reset_myerror();
    }
}

// LANGUAGE is an index into the list, so with "de" and "en" listed 0 is German and 1 English.
TEST_F(DataDir, LanguageListAndChoice) {
    write_file("objectdef/languages.txt", crlf({"de", "en"}));
    READ_LANGUAGES();
    EXPECT_EQ(last_log(), "2 languages listed");
    struct Choice {
        const char* given;
        int32_t language;
    };
    // No choice and the unlisted "fr" both fall back to index 1; a listed short name gives its own
    // position.
    for (const Choice& c : {Choice{"", 1}, Choice{"de", 0}, Choice{"en", 1}, Choice{"fr", 1}}) {
        choose_language(c.given);
        EXPECT_EQ(LANGUAGE, c.language) << c.given;
    }

    // A third language is not fatal: the list is cut to two entries and one warning is counted.
    write_file("objectdef/languages.txt", crlf({"de", "en", "fr"}));
    READ_LANGUAGES();
    EXPECT_EQ(LANGUAGESHORTNAMELIST.N, 2);
    EXPECT_EQ(WARNINGCOUNTER(), 1);

    // With fewer than two languages the reader stops with a fatal error that carries the path.
    write_file("objectdef/languages.txt", crlf({"de"}));
    EXPECT_THROW(READ_LANGUAGES(), HalvornError);
    EXPECT_EQ(error_message(), "objectdef/languages.txt");
}

// Letterings are one list of lines. Tags mark the sections, the IL_ values are line indices, and
// the name lists are views that start behind a tag.
TEST_F(DataDir, LetteringsViewsAndLineIndices) {
    write_file("objectdef/languages.txt", crlf({"de", "en"}));
    write_file("objectdef/races.txt", crlf({"terran", "vesk"}));
    READ_LANGUAGES();
    READ_RACES();
    // The empty choice selects index 1, which is why strings_en.txt is the file read first.
    choose_language("");
    // Resulting indices: tag_races 0, the two races 1 and 2, tag_dialogmulti 3, the nine words 4
    // to 12, tag_options 13, "Options" 14, tag_commands 15 and "Follow" 16.
    std::vector<std::string> lines = {"tag_races", "Terrans", "Vesk", "tag_dialogmulti"};
    for (const char* w : {"Confirm", "OK", "Cancel", "Back", "Exit", "More", "Warning", "Perform", "empty"})
        lines.push_back(w);
    lines.push_back("// a comment line is dropped and shifts nothing after it");
    lines.push_back("tag_options");
    lines.push_back("Options");
    lines.push_back("tag_commands");
    lines.push_back("Follow");  // the section is short: 9 commands are expected
    write_file("objectdef/strings_en.txt", crlf(lines));
    write_file("objectdef/strings_de.txt", crlf({"tag_races", "Terraner", "Vesk"}));

    READ_LETTERINGS();
    ASSERT_FALSE(ISERROR()) << error_message();
    EXPECT_EQ(FILES[FID_STR].FNAME, "strings_en.txt");
    // The 17 lines are 4 + 9 + 2 + 2; the comment line is not among them.
    EXPECT_EQ(LETTERINGLIST.N, 17);
    EXPECT_EQ(RACENAMELIST.LIST, (std::vector<std::string>{"Terrans", "Vesk"}));
    // IL_OK is the line of tag_dialogmulti plus 2, here 3 + 2 = 5.
    EXPECT_EQ(LTR[IL_OK], "OK");
    EXPECT_EQ(LTR[IL_EMPTY], "empty");
    EXPECT_EQ(LTR[IL_OPTIONS + 1], "Options");
    // The view keeps its fixed length of 9 even though the file ends after one command; entries
    // past the end are empty texts.
    ASSERT_EQ(COMMANDNAMELIST.N, 9);
    EXPECT_EQ(COMMANDNAMELIST.LIST[0], "Follow");
    EXPECT_EQ(COMMANDNAMELIST.LIST[1], "");
    EXPECT_EQ(COMMANDNAMELIST.LIST[8], "");
    // A missing tag gives -1 and is reported; its view starts at line 0.
    EXPECT_EQ(IL_GAME, -1);
    EXPECT_EQ(IL_STD, 0);  // "tag_editormulti" is missing: -1 + 1
    // This tag is missing too, so the view starts at -1 + 1 = 0 and shows the first line of the
    // file, whatever that is.
    EXPECT_EQ(MAPZONENAMELIST.LIST[0], "tag_races");
    EXPECT_GT(WARNINGCOUNTER(), 0);
    // LTR accepts an index outside the list and gives an empty text, so a lettering that was not
    // found can still be looked up.
    EXPECT_EQ(LTR[-1], "");
    EXPECT_EQ(LTR[1000], "");

    // Read again in the other language: everything follows the new file.
    LANGUAGE = 0;
    // LANGUAGE alone decides the file. The line indices are worked out anew: this file has no
    // tag_dialogmulti, so IL_OK becomes 1.
    READ_LETTERINGS();
    EXPECT_EQ(RACENAMELIST.LIST[0], "Terraner");
    EXPECT_EQ(LETTERINGLIST.N, 3);
    EXPECT_EQ(IL_OK, -1 + 2);

    std::filesystem::remove("objectdef/strings_de.txt");
    EXPECT_THROW(READ_LETTERINGS(), HalvornError);
    EXPECT_EQ(error_message(), "objectdef/strings_de.txt");
}

// Values are assigned by position, not by label: the labels here are only "Label 1" to "Label 31".
// Moving a field in the reader's order breaks these checks.
TEST_F(DataDir, TuningValuesInFileOrder) {
    struct Case {
        const char* distance;
        int32_t stored;
    };
    // The distance is stored squared: 100 gives 10000. It is limited to 0 to 30000 before that, so
    // 40000 gives 30000 * 30000 = 900000000 and -5 gives 0, not 25. Text that is no number counts
    // as 0.
    for (const Case& c : {Case{"40000", 900000000}, Case{"100", 10000}, Case{"-5", 0}, Case{"x", 0}}) {
        std::vector<std::string> lines = {"// tuning"};
        for (int i = 1; i <= 31; i++) {
            if (i == 10) lines.push_back("// comments between values do not count");
            std::string value = std::to_string(i) + ".5";
            // Most values are their position plus a half, which ties a field to its place: the
            // tenth is 10.5. Positions 22 and 31 go to whole-number fields and get 2200 and 3100.
            if (i == 22 || i == 31) value = std::to_string(i * 100);
            if (i == 27) value = "0.75";
            if (i == 28) value = c.distance;
            // The fifth value is SHIELD; a text that is no number leaves 0.0 there and does not
            // stop the read.
            if (i == 5) value = "not a number";
            lines.push_back("Label " + std::to_string(i) + ": " + value);
        }
        write_file("objectdef/tuning.txt", crlf(lines));
        READ_TUNING();
        EXPECT_EQ(TUNING.ACCEL, 1.5);
        EXPECT_EQ(TUNING.SHIELD, 0.0);
        EXPECT_EQ(TUNING.FIELDPOWER, 10.5);
        EXPECT_EQ(TUNING.IMPDECFAKR, 21.5);
        EXPECT_EQ(TUNING.SIGHTTIME, 2200);
        EXPECT_EQ(TUNING.FTIMEMIN, 26.5);
        EXPECT_EQ(TUNING.FTIMECHANGE, 0.75);
        EXPECT_EQ(TUNING.PASSIVEMAXDISTSQR, c.stored) << c.distance;
        EXPECT_EQ(TUNING.HOVERDISTFAC, 30.5);
        EXPECT_EQ(TUNING.EXPLOSIONCASCADEDUR, 3100);
        EXPECT_EQ(last_log(), "tuning-file read");
    }
    std::filesystem::remove("objectdef/tuning.txt");
    EXPECT_THROW(READ_TUNING(), HalvornError);
    EXPECT_EQ(error_message(), "file tuning.txt 2");
}

TEST_F(DataDir, AGameSpeedChangeOutsideZeroToOneIsKeptInsideWithAWarning) {
    struct Case {
        const char* value;
        double stored;
        bool warned;
    };
    for (const Case& c :
         {Case{"0.8", 0.8, false}, Case{"0.99", 0.99, false}, Case{"1", 0.99, true}, Case{"27.5", 0.99, true},
          Case{"0", 0.01, true}, Case{"-0.5", 0.01, true}, Case{"x", 0.01, true}}) {
        SCOPED_TRACE(c.value);
        std::vector<std::string> lines;
        // Just the 27th value varies; the other thirty are a plain 1.
        for (int i = 1; i <= 31; i++) lines.push_back("Label " + std::to_string(i) + ": " + (i == 27 ? c.value : "1"));
        write_file("objectdef/tuning.txt", crlf(lines));
        // The counter adds up over the cases, so it is cleared for the check below to speak of
        // this read alone.
        RESETWARNING();
        READ_TUNING();
        EXPECT_EQ(TUNING.FTIMECHANGE, c.stored);
        EXPECT_EQ(WARNINGCOUNTER() > 0, c.warned);
        if (c.warned) {
            std::vector<std::string> l = log();
            EXPECT_TRUE(std::any_of(l.begin(), l.end(), [](const std::string& s) {
                return s.find("tuning.txt: game speed change") != std::string::npos;
            }));
        }
    }
}

// Every reader in the table must turn a read error into a fatal error that names the path, and
// leave its file entry closed.
TEST_F(DataDir, AReadFailureInAnyDataFileIsAFatalErrorAndClosesTheFile) {
    struct Reader {
        void (*read)();
        int32_t fid;
        const char* path;
    };
    const Reader readers[] = {
        {READ_TUNING, FID_TUN, "objectdef/tuning.txt"},    {READ_HUD, FID_HDF, "grafic/hud/hud.txt"},
        {READ_COLORS, FID_COL, "grafic/color/color.txt"},  {READ_SYSTEMOBJS, FID_SYS, "objectdef/systemobjs.txt"},
        {READ_SOUNDDEF, FID_SND, "sound/sounddef.txt"},    {READ_ITEMS, FID_ITM, "objectdef/itemdef.txt"},
        {READ_ENEMIES, FID_ENM, "objectdef/enemydef.txt"},
    };
    // The file opens, but every read of it fails.
    TEXTFILEHOOKS.open = [](const char* PATH, TEXTOPENHOW HOW) {
        // A stream opened for writing is valid, so the open succeeds, but reading from it sets the
        // error flag. Other ways of opening go to the normal function, so that the log can still
        // be written.
        return HOW == TOPEN_READ ? std::fopen("/dev/null", "wb") : text_open_file(PATH, HOW);
    };
    for (const Reader& r : readers) {
        SCOPED_TRACE(r.path);
        std::filesystem::create_directories(std::filesystem::path(r.path).parent_path());
        // The hook ignores the path when reading, so these lines never reach the reader.
        write_file(r.path, crlf({"1", "2"}));
        EXPECT_THROW(r.read(), HalvornError);
        EXPECT_TRUE(error_message().starts_with(std::string("file ") + r.path + " read error ")) << error_message();
        // OMODE back at 0 shows that the file was closed before the error was thrown.
        EXPECT_EQ(FILES[r.fid].OMODE, 0);
        reset_myerror();
    }
}

// The exit procedure releases the object definitions first, then the name lists, and logs its end
// last.
TEST_F(DataDir, ExitProcedureReleasesTheListsAndLogs) {
    write_file("objectdef/races.txt", crlf({"terran"}));
    READ_RACES();
    PROGEXIT();
    EXPECT_EQ(RACEDEFNAMELIST.N, 0);
    std::vector<std::string> l = stamped_log();
    // Has to stop the test when it fails: size() is unsigned, and size() - 3 would wrap round on a
    // shorter log.
    ASSERT_GE(l.size(), 3u);
    // These lines carry a time in front, so only their ends are compared.
    EXPECT_TRUE(l[l.size() - 3].ends_with(" - object-definitions released"));
    EXPECT_TRUE(l[l.size() - 2].ends_with(" - namelists released"));
    EXPECT_TRUE(l[l.size() - 1].ends_with(" - end"));
}
