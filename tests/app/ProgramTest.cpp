// The whole program headless: it starts from the repository's resources in a private data
// folder, runs its frames and writes a screenshot; missing resources stop it with a message.
#include "app/Program.h"

#include "app/AppOptions.h"
#include "support/TempDirectory.h"

#include <SDL.h>
#include <SDL_image.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

std::string repositoryRoot() {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().string();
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

} // namespace
