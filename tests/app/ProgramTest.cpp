// The whole program headless: it starts from the repository's resources in a private data
// folder, runs its frames and writes a screenshot; missing or damaged resources stop it with a
// message naming the file, and the lines it prints show outside bytes escaped.
#include "app/Program.h"

#include "app/AppOptions.h"
#include "support/TempDirectory.h"

#include <SDL.h>
#include <SDL_image.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

std::string repositoryRoot() {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().string();
}

std::string captured(const AppOptions& options, int& exitCode) {
    testing::internal::CaptureStderr();
    {
        Program program(options);
        exitCode = program.run();
    }
    return testing::internal::GetCapturedStderr();
}

AppOptions headlessRun(const testsupport::TempDirectory& data) {
    AppOptions options;
    options.headless = true;
    options.headlessFrames = 3;
    options.dataDirectory = data.path();
    options.resourceDirectory = repositoryRoot();
    options.seed = 7u;
    options.screenshotPath = data.file("shot.png");
    return options;
}

TEST(ProgramTest, HeadlessRunWritesAScreenshotOfTheDesignSize) {
    testsupport::TempDirectory data;
    {
        Program program(headlessRun(data));
        EXPECT_EQ(program.run(), 0);
    }
    SDL_Surface* shot = IMG_Load(data.file("shot.png").c_str());
    ASSERT_NE(shot, nullptr) << IMG_GetError();
    EXPECT_EQ(shot->w, 640);
    EXPECT_EQ(shot->h, 1136);
    SDL_FreeSurface(shot);
}

TEST(ProgramTest, MissingResourcesStopTheProgramWithAnError) {
    testsupport::TempDirectory data;
    AppOptions options = headlessRun(data);
    options.resourceDirectory = data.file("no-resources-here");
    Program program(options);
    testing::internal::CaptureStderr();
    EXPECT_EQ(program.run(), 1);
    const std::string error = testing::internal::GetCapturedStderr();
    EXPECT_NE(error.find("cannot find the game's resources"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(data.file("shot.png")));
}

// A folder nothing can be written to (here one that cannot be made, with a file where its
// parent should be) gives one warning at start, and the game still runs.
TEST(ProgramTest, AFolderThatCannotBeWrittenWarnsOnceAndTheGameRuns) {
    testsupport::TempDirectory data;
    { std::ofstream(data.file("a-file")) << "in the way"; }
    AppOptions options = headlessRun(data);
    options.dataDirectory = data.file("a-file/fusecell/");
    testing::internal::CaptureStderr();
    int exitCode = -1;
    {
        Program program(options);
        exitCode = program.run();
    }
    const std::string error = testing::internal::GetCapturedStderr();
    EXPECT_EQ(exitCode, 0) << error;
    const std::string warning = "fusecell: the game cannot be saved in " + options.dataDirectory;
    const std::size_t first = error.find(warning);
    ASSERT_NE(first, std::string::npos) << error;
    EXPECT_EQ(error.find(warning, first + 1), std::string::npos) << error;
    EXPECT_TRUE(std::filesystem::exists(data.file("shot.png")));
}

// A screenshot that cannot be written is found out before the first frame, not after the run.
TEST(ProgramTest, AScreenshotIntoAMissingFolderStopsBeforeAnythingRuns) {
    testsupport::TempDirectory data;
    AppOptions options = headlessRun(data);
    options.dataDirectory = data.file("game/");
    for (const std::string& target : {data.file("missing/shot.png"), data.path()}) {
        options.screenshotPath = target;
        Program program(options);
        testing::internal::CaptureStderr();
        EXPECT_EQ(program.run(), 1) << target;
        const std::string error = testing::internal::GetCapturedStderr();
        EXPECT_NE(error.find("fusecell: cannot write the screenshot " + target), std::string::npos)
            << error;
        EXPECT_FALSE(std::filesystem::exists(data.file("game"))) << "the run started anyway";
    }
}

// A copy of the repository's res/ in `folder`, for a test to damage.
void copyResources(const std::string& folder) {
    std::filesystem::copy(repositoryRoot() + "/res", folder + "res",
                          std::filesystem::copy_options::recursive);
}

// A resource the game needs at start that cannot be used stops the program before the game
// starts, naming the file and the reason, rather than a game with invisible blocks or a black
// screen.
TEST(ProgramTest, AMissingOrDamagedResourceStopsTheProgramNamingTheFile) {
    namespace fs = std::filesystem;
    const struct {
        const char* what;
        std::function<void(const std::string& res)> damage;
        std::string message;
    } cases[] = {
        {"a garbage sheet",
         [](const std::string& res) { std::ofstream(res + "block.plist") << "garbage\n"; },
         "res/block.plist: line 1: malformed XML"},
        {"a missing sheet", [](const std::string& res) { fs::remove(res + "playon.plist"); },
         "res/playon.plist: no such file"},
        {"a missing texture", [](const std::string& res) { fs::remove(res + "common.png"); },
         "res/common.plist: TextureCache: image not found: common.png"},
        {"a garbage texture",
         [](const std::string& res) { std::ofstream(res + "pause.png") << "not a picture"; },
         "res/pause.plist: "},
        {"a garbage font",
         [](const std::string& res) { std::ofstream(res + "Font/EurostileBold.fnt") << "junk"; },
         "EurostileBold.fnt: "},
        {"a font without its page",
         [](const std::string& res) { fs::remove(res + "Font/FONT2-export.png"); },
         "FONT2-export.fnt: "},
        {"a garbage layout",
         [](const std::string& res) { std::ofstream(res + "PauseLayer.csb") << "{\"version\": "; },
         "PauseLayer.csb: "},
        {"a missing layout", [](const std::string& res) { fs::remove(res + "ChanceLayer.csb"); },
         "ChanceLayer.csb: no such file"},
        {"only the sheet that marks the folder",
         [](const std::string& res) {
             const std::string kept = res + "../block.plist";
             fs::copy_file(res + "block.plist", kept);
             fs::remove_all(res);
             fs::create_directories(res);
             fs::rename(kept, res + "block.plist");
         },
         "res/block.plist: TextureCache: image not found: block.png"},
    };
    for (const auto& c : cases) {
        testsupport::TempDirectory data;
        copyResources(data.path());
        c.damage(data.file("res/"));
        AppOptions options = headlessRun(data);
        options.resourceDirectory = data.path();
        options.dataDirectory = data.file("game/");
        int exitCode = -1;
        const std::string error = captured(options, exitCode);
        EXPECT_EQ(exitCode, 1) << c.what << "\n" << error;
        EXPECT_NE(error.find("fusecell: cannot use the game's resources: " + c.message),
                  std::string::npos)
            << c.what << "\n"
            << error;
        // Stopped before start-up: no game was built and no frame drawn.
        EXPECT_EQ(error.find("JNI_OnLoad"), std::string::npos) << c.what << "\n" << error;
        EXPECT_FALSE(fs::exists(data.file("shot.png"))) << c.what;
    }
}

// Bytes of a file or a name reach the terminal as text: an escape sequence in a script could
// otherwise set the terminal's title or clear it.
TEST(ProgramTest, OutsideBytesInItsLinesAreShownEscaped) {
    testsupport::TempDirectory data;
    {
        std::ofstream(data.file("title.script")) << "tick 1\njump\x1b]0;owned\x07\x9b"
                                                    "2J\n";
    }
    AppOptions options = headlessRun(data);
    options.dataDirectory = data.file("game/");
    const struct {
        std::string script;
        std::string shown;
    } cases[] = {
        {data.file("title.script"), "fusecell: " + data.file("title.script") +
                                        ", line 2: unknown step jump\\x1b]0;owned\\x07\\x9b2J\n"},
        {data.file("clear\x1b[2J\x0c.script"), "fusecell: cannot read the script " +
                                                   data.file("clear\\x1b[2J\\x0c.script") +
                                                   ": no such file\n"},
    };
    for (const auto& c : cases) {
        options.scriptPath = c.script;
        int exitCode = -1;
        const std::string error = captured(options, exitCode);
        EXPECT_EQ(exitCode, 1);
        EXPECT_EQ(error, c.shown);
    }
}

} // namespace
