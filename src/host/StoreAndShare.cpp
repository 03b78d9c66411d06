// The desktop store and share sheet: rating, sharing, links and posts.
#include "host/StoreAndShare.h"

#include "engine/java/JavaValue.h"
#include "platform/NativeUtils.h"
#include "platform/ServiceConfig.h"

#include <vector>

namespace host {
namespace {

using engine::JavaValue;
using Args = std::vector<JavaValue>;

// A Java method descriptor: three String arguments, no result. shareGame is registered once with
// this and once with "()V", so the descriptor tells the two forms apart.
constexpr const char* kThreeTexts = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
constexpr const char* kOneText = "(Ljava/lang/String;)V";
constexpr const char* kDefaultShareTitle = "FuseCell";

} // namespace

// The options are copied, but the queue is kept by reference and must outlive this object.
StoreAndShare::StoreAndShare(const HostOptions& options, NativeCallQueue& natives)
    : m_options(options), m_natives(natives) {}

void StoreAndShare::registerMethods(HostMethodTable& table) {
    const char* classPath = NativeUtils::kJavaClassPath;
    table.add(classPath, "rateApp", "()V", [this](const Args&) {
        rateApp();
        return JavaValue();
    });
    table.add(classPath, "shareGame", kThreeTexts, [this](const Args& args) {
        share(args[0].asString(), args[1].asString(), args[2].asString());
        return JavaValue();
    });
    // With nothing given, the game is shared by its store page.
    table.add(classPath, "shareGame", "()V", [this](const Args&) {
        // The store link stands in for the text and the share link follows on its own line; if the
        // share link is empty, the store link is shared alone.
        share(kDefaultShareTitle, ServiceConfig::shared().getStoreLink(),
              ServiceConfig::shared().getShareLink());
        return JavaValue();
    });
    table.add(classPath, "shareDialog", kThreeTexts, [this](const Args& args) {
        share(args[0].asString(), args[1].asString(), args[2].asString());
        // The answer is queued because calling it here would re-enter the game while it is still
        // inside shareDialog. The posted call captures nothing, so it does not depend on this
        // object still existing at delivery.
        m_natives.post([] { NativeUtils::nativeFBShareDialog(true); });
        return JavaValue();
    });
    table.add(classPath, "openLink", kOneText, [this](const Args& args) {
        // The link is just shown; unlike a post or a share, it leaves the clipboard as it was.
        m_options.say("Open this link: " + args[0].asString());
        return JavaValue();
    });
    table.add(classPath, "openAppPackage", kOneText, [this](const Args& args) {
        m_options.say("Open the app " + args[0].asString() + " in the store");
        return JavaValue();
    });
    table.add(classPath, "postATweet", kOneText, [this](const Args& args) {
        m_options.copyToClipboard(args[0].asString());
        m_options.say("Post (copied to the clipboard): " + args[0].asString());
        return JavaValue();
    });
}

// "Hi" with link "L" gives two lines, and with an empty link it gives "Hi" without a trailing line
// break. An empty text is not treated specially, so a link then follows a blank first line.
std::string StoreAndShare::shareText(const std::string& text, const std::string& link) {
    return link.empty() ? text : text + "\n" + link;
}

void StoreAndShare::rateApp() const {
    m_options.say("Rate FuseCell in the store: " + ServiceConfig::shared().getStoreLink());
}

void StoreAndShare::share(const std::string& title, const std::string& text,
                          const std::string& link) const {
    // The clipboard and the message use the same string, so the player can paste what is shown
    // under the title.
    const std::string clipboardText = shareText(text, link);
    m_options.copyToClipboard(clipboardText);
    m_options.say("Share \"" + title + "\" (copied to the clipboard):\n" + clipboardText);
}

} // namespace host
