// The whole program headless: it starts from the repository's resources in a private data
// folder, runs its frames and writes a screenshot; missing resources stop it with a message.
#include "app/Program.h"

#include "app/AppOptions.h"
#include "support/TempDirectory.h"

#include <SDL.h>
#include <SDL_image.h>
#include <filesystem>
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

} // namespace
