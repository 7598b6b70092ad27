// Dates of other years: the other year's viewer is started, or the viewer
// warns or offers the download page and then shows the reminders.
#include "../../../viewer/other_years.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../../viewer/viewer.h"
#include "fake_platform.h"

// The fake's default shell window, which every expected box names as its owner.
static const WindowHandle Shell = 0x10010;
// The folder part of the fake's default programPath, ending in a backslash so that program names
// can be appended to it.
static const std::string Folder = "C:\\Program Files\\Ranoslov\\";

// The first word stands for the program itself, as on a real command line.
static void RunWith(const std::string& parameters) {
  Fake.commandLine = "RS7.EXE " + parameters;
  RunViewer();
}

struct DirectoryCase {
  std::string path, directory;
};

class ProgramDirectoryCases : public testing::TestWithParam<DirectoryCase> {};

// The directory keeps everything up to and including the last backslash or colon. A forward slash
// is no separator, so "C:/Ranoslov/RS7.EXE" gives "C:".
TEST_P(ProgramDirectoryCases, KeepsEverythingUpToTheLastBackslashOrColon) {
  const std::string& path = GetParam().path;
  TextView directory = ProgramDirectory(TextView{path.data(), path.size()});
  EXPECT_EQ(std::string(directory.bytes, directory.length), GetParam().directory);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgramDirectoryCases,
                         testing::Values(DirectoryCase{Folder + "RS7.EXE", Folder}, DirectoryCase{"C:RS7.EXE", "C:"},
                                         DirectoryCase{"RS7.EXE", ""}, DirectoryCase{"", ""},
                                         DirectoryCase{"C:/Ranoslov/RS7.EXE", "C:"},
                                         DirectoryCase{"\\\\server\\share\\RS7.EXE", "\\\\server\\share\\"},
                                         DirectoryCase{"C:\\a:b\\", "C:\\a:b\\"}));

// Each name comes from the year less 2000, except 2001, which has no number: 2010 gives "RS10.EXE"
// and 2100 gives "RS100.EXE".
TEST(YearViewerName, NumbersTheYearFrom2000ButNot2001) {
  const std::pair<int, const char*> cases[] = {{2001, "RS.EXE"},  {2002, "RS2.EXE"},  {2007, "RS7.EXE"},
                                               {2008, "RS8.EXE"}, {2010, "RS10.EXE"}, {2100, "RS100.EXE"}};
  for (const auto& [year, name] : cases) {
    Text text{};
    YearViewerName(text, year);
    EXPECT_STREQ(TextBytes(text), name);
    // Each Text is built from empty and released before the next case.
    TextRelease(text);
  }
}

struct StartCase {
  std::string parameters;
  std::string program;      // the file started from the viewer's folder
  std::string commandLine;  // what follows the quoted path
};

class YearViewerStarts : public testing::TestWithParam<StartCase> {};

// A reminder file is present so the test shows that a hand-over shows no box at all, not even
// reminders. Only the target program is made startable.
TEST_P(YearViewerStarts, PassOnOnlyTheDateWordsAndShowNothing) {
  ResetFake();
  Fake.reminderFileExists = true;
  Fake.reminderFile = "undated";
  Fake.startablePrograms.insert(Folder + GetParam().program);
  RunWith(GetParam().parameters);
  EXPECT_EQ(Fake.attemptedCommandLines,
            std::vector<std::string>{"\"" + Folder + GetParam().program + "\"" + GetParam().commandLine});
  EXPECT_TRUE(Fake.boxes.empty());
}

// The passed line keeps everything from the date on, after two blanks, and drops "+" and "@5"
// before it. Any words after the date stay in.
INSTANTIATE_TEST_SUITE_P(
    Cases, YearViewerStarts,
    testing::Values(StartCase{"1.1.2008", "RS8.EXE", "  1.1.2008"}, StartCase{"+ @5 1.1.2008", "RS8.EXE", "  1.1.2008"},
                    StartCase{"1.1.8", "RS8.EXE", "  1.1.8"}, StartCase{"1. 1. 2008 x", "RS8.EXE", "  1. 1. 2008 x"},
                    StartCase{"1.1.2001", "RS.EXE", "  1.1.2001"}, StartCase{"1.1.2100", "RS100.EXE", "  1.1.2100"},
                    StartCase{"24.12.2006", "RS6.EXE", "  24.12.2006"},
                    // Only dates of the viewer's own year need a slot in its table.
                    StartCase{"0.1.2008", "RS8.EXE", "  0.1.2008"}));

// On 1 January 2008, "+" with no date asks for today, which belongs to another year. The line is
// then the quoted path and a single blank.
TEST(YearViewerStarts, TodayInAnotherYearPassesAnEmptyPhrase) {
  ResetFake();
  Fake.today = LocalTime{2008, 1, 1, 2};
  Fake.startablePrograms.insert(Folder + "RS8.EXE");
  RunWith("+");
  EXPECT_EQ(Fake.attemptedCommandLines, std::vector<std::string>{"\"" + Folder + "RS8.EXE\" "});
  EXPECT_TRUE(Fake.boxes.empty());
}

// The program path here is 311 characters long. Only its first 255 are quoted, which cuts it
// inside the run of letters.
TEST(YearViewerStarts, AProgramPathIsCutAfter255Characters) {
  ResetFake();
  Fake.programPath = "C:\\" + std::string(300, 'a') + "\\RS7.EXE";
  RunWith("1.1.2008");
  ASSERT_EQ(Fake.attemptedCommandLines.size(), 1u);
  EXPECT_EQ(Fake.attemptedCommandLines[0], "\"" + Fake.programPath.substr(0, 255) + "\"  1.1.2008");
}

// The download question expected for 2006, a year whose program is never made startable in these
// tests.
static const char* Question2006 =
    "Ranoslov pro rok 2006 není nainstalován. Mám příslušný instalační soubor stáhnout z\xA0internetu?";

// After a declined download, no address is opened and only the reminders follow. The undated
// "1.1." matches the asked date, while "2.1. x" is skipped. The day's texts are not shown.
TEST(HandOver, AnsweredNoShowsTheRemindersOnly) {
  ResetFake();
  Fake.reminderFileExists = true;
  Fake.reminderFile = "1.1. Nový rok\n2.1. x\n";
  Fake.answers = {7};  // IDNO
  RunWith("1.1.2006");
  EXPECT_EQ(Fake.boxes, (std::vector<ShownBox>{ShownBox{Shell, "Ranoslov 2007", Question2006, 0x24},
                                               ShownBox{Shell, "1.1. ", "Nový rok", 0}}));
  EXPECT_TRUE(Fake.openedAddresses.empty());
}

// Answer 6 is taken as accepting. The page named carries the year asked, and the undated reminder
// still follows as the second box.
TEST(HandOver, AnsweredYesOpensTheYearsDownloadPageThenShowsTheReminders) {
  ResetFake();
  Fake.reminderFileExists = true;
  Fake.reminderFile = "x";
  Fake.answers = {6};
  RunWith("1.1.2008");
  EXPECT_EQ(Fake.openedAddresses[0], "https://www.ranoslov.cz/download/hesla.php?prog=Ranoslov&year=2008");
  ASSERT_EQ(Fake.boxes.size(), 2u);
  EXPECT_EQ(Fake.boxes[1], (ShownBox{Shell, "[uzel na kapesníku]", "x", 0}));
}

// The failed page opening adds a warning box between the question and the reminders.
TEST(HandOver, APageThatFailsToOpenGivesAWarningBeforeTheReminders) {
  ResetFake();
  Fake.reminderFileExists = true;
  Fake.reminderFile = "x";
  Fake.answers = {6};
  Fake.webAddressOpens = false;
  RunWith("1.1.2006");
  EXPECT_EQ(Fake.boxes, (std::vector<ShownBox>{
                            ShownBox{Shell, "Ranoslov 2007", Question2006, 0x24},
                            ShownBox{Shell, "Ranoslov 2007", "Webovou stránku se bohužel nepovedlo otevřít\x85", 0x30},
                            ShownBox{Shell, "[uzel na kapesníku]", "x", 0}}));
}

// For 1999, 2000 and 100 no program is started and a single warning is shown, even though a
// reminder file exists.
TEST(HandOver, YearsUpTo2000AreWarnedAboutWithoutReminders) {
  const std::pair<const char*, const char*> cases[] = {{"1.1.99", "1999"}, {"1.1.2000", "2000"}, {"1.1.100", "100"}};
  for (const auto& [parameters, year] : cases) {
    ResetFake();
    Fake.reminderFileExists = true;
    Fake.reminderFile = "x";
    RunWith(parameters);
    EXPECT_TRUE(Fake.attemptedCommandLines.empty()) << parameters;
    std::string text =
        std::string("Ranoslov pro rok ") + year + " neexistuje a nebude, ptejte se prosím v\xA0roce 2001. :-)";
    EXPECT_EQ(Fake.boxes, (std::vector<ShownBox>{ShownBox{Shell, "Ranoslov 2007", text, 0x30}})) << parameters;
  }
}
