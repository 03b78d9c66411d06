// Rating, sharing, links, sign-in, achievements and cloud saves on the desktop.
#include "HostTestSupport.h"
#include "host/LocalGameServices.h"

#include <string>
#include <vector>

namespace {

using host::AdsMode;
using Texts = std::vector<std::string>;

// Calls the game's static NativeUtils functions and checks what the desktop host makes of them:
// the messages it says, the texts it copies and the answers it sends to the services listener.
// Answers are not given inside the call that asks for them; they arrive when a later frame is run,
// so the tests check the listener both before and after run(). SetUp registers the listener, a
// member of the fixture, and TearDown unregisters it before the member is destroyed.
class ServicesTest : public hosttest::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        NativeUtils::setListener(&servicesListener);
    }
    void TearDown() override {
        NativeUtils::setListener(nullptr);
        HostTest::TearDown();
    }

    hosttest::RecordingServicesListener servicesListener;
};

TEST_F(ServicesTest, RatingSaysTheConfiguredStoreLink) {
    hosttest::writeText(dataDir() + "services.json",
                        R"({"store_link":"https://store.test/fusecell"})");
    ASSERT_TRUE(ServiceConfig::shared().loadFromFile(dataDir() + "services.json"));
    install(AdsMode::eReady);
    NativeUtils::rateApp();
    EXPECT_EQ(messages,
              Texts{"Thank you! Rate FuseCell in the store: https://store.test/fusecell"});
    // Rating only says the link; it leaves the player's clipboard alone.
    EXPECT_TRUE(clipboard.empty());
}

TEST_F(ServicesTest, SharingPutsTextAndLinkOnTheClipboard) {
    install(AdsMode::eReady);
    const std::string text =
        "It is time to relax your brain! Play Now.\n" + ServiceConfig::shared().getStoreLink();
    NativeUtils::shareGame("FuseCell", text.c_str(),
                           ServiceConfig::shared().getShareLink().c_str());
    // The share link goes on a line of its own after the text, which here already ends with the
    // store link.
    const std::string shared = text + "\n" + ServiceConfig::shared().getShareLink();
    EXPECT_EQ(clipboard, Texts{shared});
    // This host was given no way to take a picture of the screen.
    EXPECT_EQ(messages, Texts{"Could not save the picture: there is no picture of the screen; "
                              "your score is on the clipboard"});
    run(hosttest::kFrame);
    // The share sheet gives the game no answer; only the share dialog does.
    EXPECT_TRUE(servicesListener.shareResults.empty());

    // Without arguments the store link takes the place of the text, and the layout stays the same.
    NativeUtils::shareGame();
    EXPECT_EQ(clipboard.back(), ServiceConfig::shared().getStoreLink() + "\n" +
                                    ServiceConfig::shared().getShareLink());
}

TEST_F(ServicesTest, TheShareDialogReportsACompletedShareOnTheNextFrame) {
    install(AdsMode::eReady);
    NativeUtils::shareDialog("FuseCell", "Play with me", "");
    // The empty link adds nothing, not even a line break after the text.
    EXPECT_EQ(clipboard, Texts{"Play with me"});
    EXPECT_TRUE(servicesListener.shareResults.empty());
    run(hosttest::kFrame);
    EXPECT_EQ(servicesListener.shareResults, std::vector<bool>{true});
    // Another second brings no second answer: one share is reported once.
    run(1.0);
    EXPECT_EQ(servicesListener.shareResults.size(), 1u);
}

TEST_F(ServicesTest, LinksAndPostsAreSaid) {
    install(AdsMode::eReady);
    NativeUtils::openURL("https://fusecell.example/help");
    NativeUtils::openAppPackage("com.example.other");
    NativeUtils::postATweet("New best: 420");
    EXPECT_EQ(messages, (Texts{"Open this link: https://fusecell.example/help",
                               "Open the app com.example.other in the store",
                               "Post (copied to the clipboard): New best: 420"}));
    // Of the three calls only the post copies anything.
    EXPECT_EQ(clipboard, Texts{"New best: 420"});
}

TEST_F(ServicesTest, CloudLoadAnswersWithWhatWasSavedUnderThatName) {
    install(AdsMode::eReady);
    NativeUtils::saveGameDataDrive("slot1", "board-bytes", "autosave", true);
    // A second save under the same name replaces the first, so the load below must give the newer
    // bytes.
    NativeUtils::saveGameDataDrive("slot1", "newer-bytes", "autosave", false);
    NativeUtils::loadGameDataDrive("slot1");
    NativeUtils::loadGameDataDrive("never-saved");
    EXPECT_TRUE(servicesListener.savedGames.empty());
    run(hosttest::kFrame);
    // Answers come in the order of the loads, and a name that was never saved still gets one, an
    // empty text.
    EXPECT_EQ(servicesListener.savedGames, (Texts{"newer-bytes", ""}));
}

TEST_F(ServicesTest, SignInStateAndAchievements) {
    install(AdsMode::eReady);
    EXPECT_TRUE(NativeUtils::isSignedIn());
    NativeUtils::signOut();
    EXPECT_FALSE(NativeUtils::isSignedIn());
    NativeUtils::signIn();
    EXPECT_TRUE(NativeUtils::isSignedIn());

    NativeUtils::incrementAchievement("merge_master", 3);
    NativeUtils::incrementAchievement("merge_master", 2);
    // A negative step count is ignored: 3 + 2 stays 5, where adding -4 would leave 1.
    NativeUtils::incrementAchievement("merge_master", -4);
    NativeUtils::unlockAchievement("first_m");
    // Unlocking again changes nothing, so the count stays at 1.
    NativeUtils::unlockAchievement("first_m");
    const host::LocalGameServices& services = *desktop.getGameServices();
    EXPECT_EQ(services.getAchievementSteps("merge_master"), 5);
    EXPECT_EQ(services.getAchievementSteps("first_m"), 1);
    EXPECT_EQ(services.getAchievementSteps("unknown"), 0);
    messages.clear();
    NativeUtils::showAchievements();
    // The list is sorted by name, not by first use: merge_master was recorded first but comes
    // second. Asking for the unknown achievement above did not add it.
    EXPECT_EQ(messages, Texts{"Achievements: first_m (1) merge_master (5)"});
}

} // namespace
