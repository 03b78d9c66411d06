// The remembered window in settings.json: written as plain keys beside the game's settings,
// read back as written, each damaged part falling back on its own default, and nothing
// rewritten when nothing changed.
#include "app/WindowSettings.h"

#include "engine/services/AtomicFile.h"
#include "engine/services/SettingsStore.h"
#include "support/TempDirectory.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace {

using engine::WindowGeometry;

// Puts settings text in a temporary folder, opens the shared settings store on it and compares the
// WindowGeometry that comes back. The fixture supplies the file and the reopening step, a table
// pairs damaged texts with the window expected from each, and a listener on the atomic writer
// counts rewrites. The store is one shared object, so each test opens it on its own folder first
// and the teardown closes it. The 450 by 800 default is handed to the load by the caller, so a
// size that fell back shows up as exactly these numbers.
WindowGeometry defaults() {
    WindowGeometry geometry;
    geometry.width = 450;
    geometry.height = 800;
    return geometry;
}

class WindowSettingsTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The rewrite test leaves a listener holding a reference to its local counter, which is
        // dead by now. It is cleared before the close, so that a write made while closing could
        // not call into it.
        engine::AtomicFile::setListener(nullptr);
        store().close();
    }

    engine::SettingsStore& store() { return engine::SettingsStore::shared(); }
    std::string settingsPath() const { return folder.file(engine::SettingsStore::kFileName); }
    void writeSettings(const std::string& text) const {
        // The temporary stream is flushed and closed at the end of this statement, so the text is
        // complete on disk before a test opens the store. Binary mode keeps line ends as given.
        std::ofstream(settingsPath(), std::ios::binary) << text;
    }
    std::string readSettings() const {
        std::ifstream in(settingsPath(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The store as the next run opens it.
    WindowGeometry loadAfterRestart() {
        // Closed before it is opened again, so that the values come from the file and not from
        // what the store held in memory.
        store().close();
        store().open(settingsPath());
        return WindowSettings::load(store(), defaults());
    }

    // Destroyed with the fixture, after TearDown has closed the store whose path lies inside it.
    testsupport::TempDirectory folder;
};

TEST_F(WindowSettingsTest, AWindowWrittenIsReadBackAndTheGamesSettingsStay) {
    writeSettings(R"({"music_userdef": false, "hiscore_userdef": 120})");
    store().open(settingsPath());
    WindowGeometry window;
    window.width = 900;
    window.height = 700;
    // A negative x is a legal place, as on a monitor to the left of the main one, and must not be
    // taken for damage.
    window.position = WindowGeometry::Position{-1200, 35};
    window.fullscreen = true;
    WindowSettings::save(store(), window);

    EXPECT_EQ(loadAfterRestart(), window);
    // Plain integers and a boolean at the top level: a build that knows nothing of the window
    // reads the file without setting anything aside, and keeps the keys when it rewrites it.
    const nlohmann::json file = nlohmann::json::parse(readSettings());
    EXPECT_EQ(file.at("window_width"), 900);
    EXPECT_EQ(file.at("window_height"), 700);
    EXPECT_EQ(file.at("window_x"), -1200);
    EXPECT_EQ(file.at("window_y"), 35);
    EXPECT_EQ(file.at("window_fullscreen"), true);
    EXPECT_EQ(file.at("music_userdef"), false);
    EXPECT_EQ(file.at("hiscore_userdef"), 120);
}

TEST_F(WindowSettingsTest, NoSettingsGiveTheDefaultWindowCentred) {
    store().open(settingsPath());
    // This test writes no settings file, so the size falls back and the position stays as
    // defaults() leaves it, unset.
    EXPECT_EQ(WindowSettings::load(store(), defaults()), defaults());
}

struct Damaged {
    const char* name;
    const char* settings;
    WindowGeometry expected;
};

// Starts from defaults(), so a window that is not placed keeps the default's position. The place
// (10, 20) equals the window_x and window_y of the table below; a row whose place is refused
// passes false for placed.
WindowGeometry remembered(int width, int height, bool placed, bool fullscreen) {
    WindowGeometry geometry = defaults();
    geometry.width = width;
    geometry.height = height;
    if (placed) {
        geometry.position = WindowGeometry::Position{10, 20};
    }
    geometry.fullscreen = fullscreen;
    return geometry;
}

class DamagedWindowSettingsTest : public WindowSettingsTest,
                                  public ::testing::WithParamInterface<Damaged> {};

// Each part falls back on its own: a bad size keeps the place, a bad place keeps the size.
TEST_P(DamagedWindowSettingsTest, FallsBackPartByPart) {
    const Damaged& damaged = GetParam();
    writeSettings(damaged.settings);
    EXPECT_EQ(loadAfterRestart(), damaged.expected);
}

// Width and height stand or fall together: width 0 with height 500 gives 450 by 800, not 450 by
// 500. A width of 160 and a height of 8192 still pass, while 159 and 90000 do not. The place is a
// pair too, lost when y is missing or -70000. Types are strict: true is no width and 1 is no
// fullscreen flag. The lambda turns each row's name into a test name, so names must be unique and
// hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Values, DamagedWindowSettingsTest,
    ::testing::Values(
        Damaged{"whole", R"({"window_width": 600, "window_height": 500, "window_x": 10,
                             "window_y": 20, "window_fullscreen": true})",
                remembered(600, 500, true, true)},
        Damaged{"widthZero",
                R"({"window_width": 0, "window_height": 500, "window_x": 10, "window_y": 20})",
                remembered(450, 800, true, false)},
        Damaged{"heightHuge",
                R"({"window_width": 600, "window_height": 90000, "window_x": 10,
                    "window_y": 20})",
                remembered(450, 800, true, false)},
        Damaged{"widthBoolean",
                R"({"window_width": true, "window_height": 500, "window_x": 10, "window_y": 20})",
                remembered(450, 800, true, false)},
        Damaged{"heightMissing", R"({"window_width": 600, "window_x": 10, "window_y": 20})",
                remembered(450, 800, true, false)},
        Damaged{"smallestSide", R"({"window_width": 160, "window_height": 8192})",
                remembered(160, 8192, false, false)},
        Damaged{"belowSmallestSide", R"({"window_width": 159, "window_height": 500})",
                remembered(450, 800, false, false)},
        Damaged{"placeHalf", R"({"window_width": 600, "window_height": 500, "window_x": 10})",
                remembered(600, 500, false, false)},
        Damaged{"placeFarOut",
                R"({"window_width": 600, "window_height": 500, "window_x": 10,
                    "window_y": -70000})",
                remembered(600, 500, false, false)},
        Damaged{"placeBoolean",
                R"({"window_width": 600, "window_height": 500, "window_x": false,
                    "window_y": 20})",
                remembered(600, 500, false, false)},
        Damaged{"fullscreenNumber",
                R"({"window_width": 600, "window_height": 500, "window_fullscreen": 1})",
                remembered(600, 500, false, false)},
        Damaged{"notJson", "{window", defaults()}),
    [](const ::testing::TestParamInfo<Damaged>& param) { return std::string(param.param.name); });

TEST_F(WindowSettingsTest, TheSameWindowAgainRewritesNothing) {
    store().open(settingsPath());
    WindowGeometry window = remembered(600, 500, true, false);
    WindowSettings::save(store(), window);
    int writes = 0;
    // Installed after the first save, so that the write which stores the window is not counted.
    engine::AtomicFile::setListener([&writes](const std::string&, int) { ++writes; });
    WindowSettings::save(store(), window);
    EXPECT_EQ(writes, 0);
    // Size and place stay equal to what is stored, so they must add no writes of their own.
    window.fullscreen = true;
    WindowSettings::save(store(), window);
    EXPECT_EQ(writes, 1) << "one changed value, one write";
}

} // namespace
