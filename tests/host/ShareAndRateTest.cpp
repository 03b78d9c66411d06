// Sharing saves a picture to the pictures folder and copies the score; rating shows a note.
#include "HostTestSupport.h"
#include "engine/input/EventListenerKeyboard.h"
#include "host/NoteOverlay.h"
#include "host/StoreAndShare.h"
#include "host/ToastNote.h"

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using host::AdsMode;
using Texts = std::vector<std::string>;
namespace fs = std::filesystem;

// Points the process's environment at a temporary home for one test and puts it back after.
class ScopedVariable {
public:
    // A null value unsets the variable for the lifetime of the object. The old value is copied,
    // because the pointer from getenv may not survive the change made below. The name is kept only
    // as a pointer, so it must outlive the object; a string literal does.
    ScopedVariable(const char* name, const std::string* value) : m_name(name) {
        const char* old = std::getenv(name);
        m_had = old != nullptr;
        if (m_had) {
            m_old = old;
        }
        if (value != nullptr) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    // A variable that was not set before is removed again, not left as an empty text. Nested
    // objects for the same name restore correctly because they are destroyed in reverse order.
    ~ScopedVariable() {
        if (m_had) {
            ::setenv(m_name, m_old.c_str(), 1);
        } else {
            ::unsetenv(m_name);
        }
    }
    // A copy would restore the variable a second time, possibly over a newer value.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* m_name;
    // Tells a variable that was unset from one that was set to an empty text.
    bool m_had = false;
    std::string m_old;
};

// A host with a fixed clock, a score and a frame the tests can change, and an environment that
// leads to temporary folders. The environment is set by the members' initializers, so it is in
// place before SetUp runs.
class ShareAndRateTest : public hosttest::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        ServiceConfig::shared().loadFromFile(writeConfig());
        host::HostOptions options = optionsFor(AdsMode::eReady);
        options.clock = [] { return 1798977600.0; }; // 2027-01-03, noon UTC
        // Read at the moment of each share, so a test can change score between two shares and see
        // the new number copied.
        options.currentScore = [this] { return score; };
        // Plays the renderer: it writes frameBytes to the path it is given, and an empty
        // frameBytes makes it report that there was no frame.
        options.writeFrame = [this](const std::string& path) {
            hosttest::writeText(path, frameBytes);
            return !frameBytes.empty();
        };
        desktop.install(options);
    }

    std::string writeConfig() {
        const std::string path = dataDir() + "services.json";
        hosttest::writeText(path, R"({"store_link":"https://store.test/fusecell",)"
                                  R"("share_link":"https://share.test/play"})");
        return path;
    }

    // Passes the game's own share text, but with a score available the tests expect the score line
    // on the clipboard instead of it.
    void shareFromResultScreen() {
        NativeUtils::shareGame("FuseCell", "It is time to relax your brain! Play Now.",
                               ServiceConfig::shared().getShareLink().c_str());
    }

    host::StoreAndShare& storeAndShare() const { return *desktop.getStoreAndShare(); }
    // The fallback folder, used while neither the environment nor a user-dirs.dirs file names
    // another.
    std::string pictures() const { return home.file("Pictures"); }

    // The order of these members matters. The folders come first, then their paths, then the
    // variables that read those paths. Destruction runs backwards, so the environment is restored
    // before the folders are removed.
    testsupport::TempDirectory home;
    testsupport::TempDirectory config;
    // The folder's path ends in a slash, which is cut off here so that HOME looks like an ordinary
    // home path.
    const std::string homePath = home.path().substr(0, home.path().size() - 1);
    const std::string configPath = config.path();
    ScopedVariable homeVariable{"HOME", &homePath};
    ScopedVariable configVariable{"XDG_CONFIG_HOME", &configPath};
    // Unset, so that a value from the machine running the tests cannot win over the temporary
    // home.
    ScopedVariable picturesVariable{"XDG_PICTURES_DIR", nullptr};
    long long score = 1234;
    std::string frameBytes = "PNG of the result screen";
};

TEST_F(ShareAndRateTest, ShareSavesAPictureCopiesTheScoreAndSaysWhere) {
    shareFromResultScreen();
    const std::string first = pictures() + "/fusecell-score-2027-01-03-1.png";
    EXPECT_EQ(hosttest::readFile(first), frameBytes);
    EXPECT_EQ(clipboard, Texts{"I scored 1,234 in FuseCell! https://share.test/play"});
    // The message is one sentence, while the note shows the same words broken into three lines.
    const std::string said =
        "Saved a picture to ~/Pictures/fusecell-score-2027-01-03-1.png and copied your score";
    EXPECT_EQ(messages, Texts{said});
    ASSERT_NE(storeAndShare().getShareNote(), nullptr);
    EXPECT_EQ(storeAndShare().getShareNote()->getLines(),
              (Texts{"Saved a picture to", "~/Pictures/fusecell-score-2027-01-03-1.png",
                     "and copied your score"}));

    // A second share keeps the first picture and says the new name.
    score = 2000;
    frameBytes = "a later frame";
    shareFromResultScreen();
    EXPECT_EQ(hosttest::readFile(first), "PNG of the result screen");
    EXPECT_EQ(hosttest::readFile(pictures() + "/fusecell-score-2027-01-03-2.png"), frameBytes);
    EXPECT_EQ(clipboard.back(), "I scored 2,000 in FuseCell! https://share.test/play");
    EXPECT_EQ(storeAndShare().getShareNote()->getLines()[1],
              "~/Pictures/fusecell-score-2027-01-03-2.png");
    // One note at a time.
    int notes = 0;
    // No frame was run between the two shares, so the second share itself has to take the first
    // note away.
    for (engine::Node* child : scene->getChildren()) {
        notes += child->getName() == host::ToastNote::kName ? 1 : 0;
    }
    EXPECT_EQ(notes, 1);
}

TEST_F(ShareAndRateTest, TheShareNoteGoesAwayByItselfAndTakesNoTouch) {
    addGameTouchCatcher();
    shareFromResultScreen();
    ASSERT_NE(storeAndShare().getShareNote(), nullptr);
    tap(screenCentre());
    // The tap lands in the middle of the screen while the note is up and still reaches the game.
    EXPECT_EQ(gameTouches, 1);
    // The two runs bracket the note's lifetime: it is still there 0.1 seconds before kSeconds and
    // gone 0.1 seconds after.
    run(host::ToastNote::kSeconds - 0.1);
    EXPECT_NE(storeAndShare().getShareNote(), nullptr);
    run(0.2);
    EXPECT_EQ(storeAndShare().getShareNote(), nullptr);
}

TEST_F(ShareAndRateTest, AnUnwritablePicturesFolderStillCopiesTheScore) {
    // A file where the folder's parent should be: no one, root included, can make the folder.
    hosttest::writeText(home.file("blocker"), "a person's file");
    const std::string folder = home.file("blocker/Pictures");
    // Overrides the fixture's unset variable until the end of this test. The host is already
    // installed, so this works only because the folder is looked up at each share.
    ScopedVariable picturesHere{"XDG_PICTURES_DIR", &folder};
    shareFromResultScreen();
    EXPECT_EQ(hosttest::readFile(home.file("blocker")), "a person's file");
    EXPECT_EQ(clipboard, Texts{"I scored 1,234 in FuseCell! https://share.test/play"});
    ASSERT_EQ(messages.size(), 1u);
    // rfind with position 0 tests for a beginning. The rest of the message is not compared as a
    // whole; only its ending is looked for below.
    EXPECT_EQ(messages[0].rfind("Could not save the picture: cannot make the folder " + folder, 0),
              0u)
        << messages[0];
    EXPECT_NE(messages[0].find("; your score is on the clipboard"), std::string::npos);
    ASSERT_NE(storeAndShare().getShareNote(), nullptr);
    const Texts lines = storeAndShare().getShareNote()->getLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Could not save the picture:");
    EXPECT_EQ(lines[2], "your score is on the clipboard");
}

TEST_F(ShareAndRateTest, WithoutAFrameTheNoteSaysSo) {
    frameBytes.clear();
    shareFromResultScreen();
    EXPECT_FALSE(fs::exists(pictures() + "/fusecell-score-2027-01-03-1.png"));
    // The score is copied even though no picture was saved.
    EXPECT_EQ(clipboard.size(), 1u);
    EXPECT_EQ(messages, Texts{"Could not save the picture: there is no picture of the screen to "
                              "save; your score is on the clipboard"});
}

TEST_F(ShareAndRateTest, TheConfiguredPicturesFolderIsUsedAndMade) {
    // XDG_CONFIG_HOME points to this folder, so the entry is read from here, and $HOME in it
    // becomes the temporary home.
    hosttest::writeText(configPath + "user-dirs.dirs",
                        "XDG_PICTURES_DIR=\"$HOME/Bilder/Spiele\"\n");
    shareFromResultScreen();
    EXPECT_TRUE(fs::exists(home.file("Bilder/Spiele/fusecell-score-2027-01-03-1.png")));
    // With another folder configured, the default one must not be made on the side.
    EXPECT_FALSE(fs::exists(pictures()));
}

TEST_F(ShareAndRateTest, RateShowsTheStoreLinkUntilEscapeOrAClick) {
    addGameTouchCatcher();
    // A listener of the game's keys under the note: the back key must not reach it.
    int gameKeys = 0;
    engine::EventListenerKeyboard* keys = engine::EventListenerKeyboard::create();
    keys->onKeyPressed = [&gameKeys](engine::KeyCode) { ++gameKeys; };
    engine::Director::shared().getEventDispatcher().addEventListenerWithSceneGraphPriority(
        keys, scene->getChildren().front());

    NativeUtils::rateApp();
    EXPECT_EQ(messages,
              Texts{"Thank you! Rate FuseCell in the store: https://store.test/fusecell"});
    ASSERT_NE(storeAndShare().getRateNote(), nullptr);
    const Texts lines = storeAndShare().getRateNote()->getLines();
    EXPECT_EQ(lines.back(), "https://store.test/fusecell");
    EXPECT_TRUE(clipboard.empty());

    engine::EventDispatcher& input = engine::Director::shared().getEventDispatcher();
    // Both press and release are sent, as a real key does; the note must be gone after the next
    // frame.
    input.dispatchKey(engine::KeyCode::eBack, true);
    input.dispatchKey(engine::KeyCode::eBack, false);
    run(hosttest::kFrame);
    EXPECT_EQ(storeAndShare().getRateNote(), nullptr);
    // The note keeps the key to itself, otherwise one press would also act on the game below.
    EXPECT_EQ(gameKeys, 0);

    NativeUtils::rateApp();
    ASSERT_NE(storeAndShare().getRateNote(), nullptr);
    tap(screenCentre());
    run(hosttest::kFrame);
    EXPECT_EQ(storeAndShare().getRateNote(), nullptr);
    // Unlike the share note, the rate note takes the click that closes it, so the game's catcher
    // counts nothing.
    EXPECT_EQ(gameTouches, 0);
}

TEST(StoreAndShareTextTest, ScoresAreWrittenWithThousandsSeparators) {
    // Groups of three are counted from the right, so the first comma appears at 1000, and the
    // minus sign is not counted as a digit. LLONG_MIN is the edge case: its positive counterpart
    // does not fit in a long long, so simply negating the number would overflow.
    const std::pair<long long, const char*> cases[] = {
        {0, "0"},          {7, "7"},
        {999, "999"},      {1000, "1,000"},
        {1234, "1,234"},   {1234567, "1,234,567"},
        {-1234, "-1,234"}, {LLONG_MIN, "-9,223,372,036,854,775,808"},
    };
    for (const auto& [number, text] : cases) {
        EXPECT_EQ(host::StoreAndShare::groupedNumber(number), text) << number;
    }
    // Without a link the text ends at the exclamation mark, with no space left over.
    EXPECT_EQ(host::StoreAndShare::scoreText(5, ""), "I scored 5 in FuseCell!");
}

} // namespace
