// Finding the user's pictures folder and naming shared pictures without replacing a file.
#include "host/PicturesFolder.h"

#include "host/ScorePicture.h"
#include "support/TempDirectory.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using host::PicturesFolder;
using host::ScorePicture;
namespace fs = std::filesystem;

// Checks how the pictures folder is found, how its path is shortened for display, and how a score
// picture gets a name and is saved. The locate tests feed a made-up environment and a
// user-dirs.dirs file in a temporary folder to PicturesFolder::locate, one table row per rule. The
// save tests hand ScorePicture::save a writer that records the paths it was given, then read the
// folder back to see which names were used and that older files kept their bytes.
std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Replaces whatever the path holds and follows a link, so a save that handed over a taken name
// would show up as lost content. It makes no folders: the folder must exist before the call.
void writeFile(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
}

// One row of the locate table. The temporary folders are known only at run time, so the texts
// carry marks that filled() replaces.
struct LocateCase {
    const char* what;
    std::map<std::string, std::string> environment;
    // Written to <config>/user-dirs.dirs when not null; "<home>" and "<config>" stand for the
    // two folders.
    const char* userDirs;
    // Takes the same marks as userDirs; an empty text means that no folder is found.
    const char* expected;
};

class PicturesFolderLocateTest : public ::testing::TestWithParam<LocateCase> {
protected:
    // Replaces each mark until none is left: with home "/tmp/t/home", "<home>/Shots/" becomes
    // "/tmp/t/home/Shots/". The search restarts at the beginning each time, so a value must not
    // contain its own mark, or the loop would not end.
    static std::string filled(std::string text, const std::string& home,
                              const std::string& config) {
        for (const auto& [mark, value] :
             {std::pair<std::string, std::string>{"<home>", home}, {"<config>", config}}) {
            for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark)) {
                text.replace(at, mark.size(), value);
            }
        }
        return text;
    }

    testsupport::TempDirectory root;
};

TEST_P(PicturesFolderLocateTest, FindsTheFolderTheDesktopUses) {
    const LocateCase& test = GetParam();
    const std::string home = root.file("home");
    const std::string config = root.file("config");
    fs::create_directories(home + "/.config");
    fs::create_directories(config);
    std::map<std::string, std::string> environment;
    for (const auto& [name, value] : test.environment) {
        environment[name] = filled(value, home, config);
    }
    // A null userDirs writes no file at all, which is how the missing-file rows differ from rows
    // whose file has no usable entry.
    if (test.userDirs != nullptr) {
        // The file is written to one place only: the config folder if the row sets
        // XDG_CONFIG_HOME, otherwise .config under home. A lookup in the wrong place therefore
        // finds nothing and falls back to Pictures.
        const std::string folder =
            environment.count("XDG_CONFIG_HOME") ? config : home + "/.config";
        writeFile(folder + "/user-dirs.dirs", filled(test.userDirs, home, config));
    }
    // The lookup reads the row's map and not the process environment, so the machine's own
    // settings cannot change the result. The pointer it returns belongs to the map, which outlives
    // the call; null means unset.
    const std::string found = PicturesFolder::locate([&environment](const char* name) {
        const auto value = environment.find(name);
        return value != environment.end() ? value->second.c_str() : nullptr;
    });
    EXPECT_EQ(found, filled(test.expected, home, config)) << test.what;
}

// The rows also pin down slashes: "<home>/Shots/" loses its last slash, and a home of "<home>/"
// still gives "<home>/Pictures" with a single one. Relative, commented or unknown-variable entries
// count as no entry, so the result is Pictures under home.
const LocateCase kLocateCases[] = {
    {"the variable wins over the file",
     {{"HOME", "<home>"}, {"XDG_PICTURES_DIR", "<home>/Shots/"}},
     "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
     "<home>/Shots"},
    {"$HOME in the file is expanded",
     {{"HOME", "<home>"}},
     "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
     "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
     "<home>/Bilder"},
    {"${HOME} in the file is expanded",
     {{"HOME", "<home>"}},
     "XDG_PICTURES_DIR=\"${HOME}/Fotos\"\n",
     "<home>/Fotos"},
    {"an absolute entry is taken as it is",
     {{"HOME", "<home>"}},
     "XDG_PICTURES_DIR=\"/srv/pictures\"\n",
     "/srv/pictures"},
    {"the file is read from XDG_CONFIG_HOME",
     {{"HOME", "<home>"}, {"XDG_CONFIG_HOME", "<config>"}},
     "XDG_PICTURES_DIR=\"$HOME/FromConfig\"\n",
     "<home>/FromConfig"},
    {"a relative entry is ignored",
     {{"HOME", "<home>"}},
     "XDG_PICTURES_DIR=\"Pictures2\"\n",
     "<home>/Pictures"},
    {"a commented entry is ignored",
     {{"HOME", "<home>"}},
     "#XDG_PICTURES_DIR=\"$HOME/Old\"\n",
     "<home>/Pictures"},
    {"$HOMEWORK is not $HOME",
     {{"HOME", "<home>"}},
     "XDG_PICTURES_DIR=\"$HOMEWORK/x\"\n",
     "<home>/Pictures"},
    {"no file: ~/Pictures", {{"HOME", "<home>/"}}, nullptr, "<home>/Pictures"},
    {"no home and nothing set: nowhere", {}, nullptr, ""},
};

// The generated test names carry only the row's index, so the what text in the failure message
// tells which rule broke.
INSTANTIATE_TEST_SUITE_P(Cases, PicturesFolderLocateTest, ::testing::ValuesIn(kLocateCases));

// The home folder must match up to a slash: "/home/anna" starts with "/home/ann" but is another
// folder. A home of "/" or an empty one shortens nothing.
TEST(PicturesFolderTest, ShortensOnlyTheHomeFolderItself) {
    EXPECT_EQ(PicturesFolder::shortForm("/home/ann/Pictures/a.png", "/home/ann"),
              "~/Pictures/a.png");
    EXPECT_EQ(PicturesFolder::shortForm("/home/ann/Pictures/a.png", "/home/ann/"),
              "~/Pictures/a.png");
    EXPECT_EQ(PicturesFolder::shortForm("/home/anna/a.png", "/home/ann"), "/home/anna/a.png");
    EXPECT_EQ(PicturesFolder::shortForm("/srv/a.png", "/"), "/srv/a.png");
    EXPECT_EQ(PicturesFolder::shortForm("/srv/a.png", ""), "/srv/a.png");
}

TEST(ScorePictureTest, NamesCarryTheDateAndACount) {
    EXPECT_EQ(ScorePicture::fileName("2027-01-03", 1), "fusecell-score-2027-01-03-1.png");
    // An empty date drops out together with its dash, leaving only the count.
    EXPECT_EQ(ScorePicture::fileName("", 12), "fusecell-score-12.png");
    // Noon, so the date is the same in every time zone but the outermost ones.
    EXPECT_EQ(ScorePicture::dateOf(1798977600.0), "2027-01-03");
}

class ScorePictureSaveTest : public ::testing::Test {
protected:
    // Writes a picture with these bytes, as the renderer writes a PNG.
    ScorePicture::FrameWriter writerOf(const std::string& bytes) {
        // The bytes are captured by copy, so the writer does not depend on the caller's string. It
        // does use the fixture, which must outlive it.
        return [this, bytes](const std::string& path) {
            writtenTo.push_back(path);
            writeFile(path, bytes);
            return true;
        };
    }

    // The names in the folder, sorted.
    static std::vector<std::string> namesIn(const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    testsupport::TempDirectory root;
    // The paths the writer was called with, in order; empty means that no save got as far as
    // writing.
    std::vector<std::string> writtenTo;
};

TEST_F(ScorePictureSaveTest, MakesTheFolderAndNeverReplacesAPicture) {
    // Neither home nor Pictures exists yet, so the save has to make both levels.
    const std::string folder = root.file("home/Pictures");
    const ScorePicture::Outcome first = ScorePicture::save(folder, "2027-01-03", writerOf("one"));
    ASSERT_TRUE(first.saved) << first.reason;
    EXPECT_EQ(first.path, folder + "/fusecell-score-2027-01-03-1.png");
    // The writer never wrote at the final name: a half-written picture is never seen there.
    ASSERT_EQ(writtenTo.size(), 1u);
    EXPECT_NE(writtenTo[0], first.path);

    // Same folder and date as before: count 1 is taken, so this picture gets 2.
    const ScorePicture::Outcome second = ScorePicture::save(folder, "2027-01-03", writerOf("two"));
    ASSERT_TRUE(second.saved) << second.reason;
    EXPECT_EQ(second.path, folder + "/fusecell-score-2027-01-03-2.png");
    EXPECT_EQ(readFile(first.path), "one");
    EXPECT_EQ(readFile(second.path), "two");
    // Nothing of the writes is left behind.
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"fusecell-score-2027-01-03-1.png",
                                                         "fusecell-score-2027-01-03-2.png"}));
}

TEST_F(ScorePictureSaveTest, SkipsNamesTakenByAFileOrALink) {
    const std::string folder = root.file("Pictures");
    fs::create_directories(folder);
    const std::string elsewhere = root.file("elsewhere.txt");
    writeFile(elsewhere, "keep me");
    writeFile(folder + "/fusecell-score-1.png", "a person's file");
    // Writing to the second name would go through the link and overwrite elsewhere.txt, so a link
    // has to count as taken. With 1 a file and 2 a link, the first free count is 3.
    ASSERT_EQ(::symlink(elsewhere.c_str(), (folder + "/fusecell-score-2.png").c_str()), 0);

    const ScorePicture::Outcome outcome = ScorePicture::save(folder, "", writerOf("picture"));
    ASSERT_TRUE(outcome.saved) << outcome.reason;
    EXPECT_EQ(outcome.path, folder + "/fusecell-score-3.png");
    EXPECT_EQ(readFile(folder + "/fusecell-score-1.png"), "a person's file");
    EXPECT_EQ(readFile(elsewhere), "keep me");
    EXPECT_EQ(readFile(outcome.path), "picture");
}

// Goes through three failures, each with its own reason: a writer that reports false, no writer at
// all, and a folder that cannot be made.
TEST_F(ScorePictureSaveTest, SaysWhyNothingWasSaved) {
    const std::string folder = root.file("Pictures");
    const ScorePicture::Outcome noFrame =
        ScorePicture::save(folder, "", [](const std::string&) { return false; });
    EXPECT_FALSE(noFrame.saved);
    EXPECT_EQ(noFrame.reason, "there is no picture of the screen to save");
    // Listing a missing folder throws, so this also needs the folder to have been made before the
    // writer failed.
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{});

    const ScorePicture::Outcome noWriter = ScorePicture::save(folder, "", nullptr);
    EXPECT_FALSE(noWriter.saved);
    EXPECT_EQ(noWriter.reason, "there is no picture of the screen");

    writeFile(root.file("file"), "x");
    // A regular file stands where the parent folder should be, so making the folder fails for
    // every user, root included.
    const ScorePicture::Outcome onAFile =
        ScorePicture::save(root.file("file/Pictures"), "", writerOf("p"));
    EXPECT_FALSE(onAFile.saved);
    EXPECT_NE(onAFile.reason.find("cannot make the folder"), std::string::npos) << onAFile.reason;
    // Only this last save used the recording writer, so an empty list shows that the writer is not
    // called when there is no folder.
    EXPECT_TRUE(writtenTo.empty());
}

TEST_F(ScorePictureSaveTest, AnUnwritableFolderIsAFailure) {
    // Permission bits do not stop root, so the save would succeed and the checks below would fail.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root writes into any folder";
    }
    const std::string folder = root.file("Pictures");
    fs::create_directories(folder);
    ::chmod(folder.c_str(), 0500);
    // For this one call the folder can be listed but not written. The mode is put back before the
    // checks, so the folder is usable again whatever they find.
    const ScorePicture::Outcome outcome = ScorePicture::save(folder, "", writerOf("p"));
    ::chmod(folder.c_str(), 0700);
    EXPECT_FALSE(outcome.saved);
    EXPECT_EQ(outcome.reason, "cannot write into " + folder + " (Permission denied)");
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{});
}

} // namespace
