// The desktop store and share sheet: rating, sharing, links and posts.
#include "host/StoreAndShare.h"

#include "engine/java/JavaValue.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "host/PicturesFolder.h"
#include "host/ScorePicture.h"
#include "platform/NativeUtils.h"
#include "platform/ServiceConfig.h"

#include <cstdlib>

namespace host {
namespace {

using engine::JavaValue;
using Args = std::vector<JavaValue>;

// Java method signatures: the types of the arguments in parentheses, then V for no result. They
// tell apart methods that share a name, such as the two shareGame entries below.
constexpr const char* kThreeTexts = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
constexpr const char* kOneText = "(Ljava/lang/String;)V";
constexpr const char* kRateTitle = "Thank you!";

// Empty when HOME is not set, in which case PicturesFolder::shortForm() leaves the path as it is.
std::string homeFolder() {
    const char* home = std::getenv("HOME");
    return home != nullptr ? std::string(home) : std::string();
}

// Puts `node` on the running scene, in place of `held` if that is still up.
template <typename Overlay>
void putOnScene(engine::RefPtr<Overlay>& held, Overlay* node, int zOrder) {
    // The note may have left the scene by itself while still held here, so its parent is checked
    // before it is removed.
    if (held && held->getParent() != nullptr) {
        held->removeFromParent();
    }
    held.reset();
    // With no running scene, or a null node from closeNotes(), the old note is gone and nothing is
    // held, so the getters report null.
    engine::Scene* scene = engine::Director::shared().getRunningScene();
    if (scene == nullptr || node == nullptr) {
        return;
    }
    scene->addChild(node, zOrder);
    held = node;
}

template <typename Overlay>
Overlay* whileUp(const engine::RefPtr<Overlay>& held) {
    // A click or the end of its time takes a note off the scene by itself.
    return held && held->getParent() != nullptr ? held.get() : nullptr;
}

} // namespace

// The options are copied, but the queue is kept by reference and must outlive this object.
StoreAndShare::StoreAndShare(const HostOptions& options, NativeCallQueue& natives)
    : m_options(options), m_natives(natives) {}

// The handlers capture this object, so it must stay alive for as long as the table can call them.
void StoreAndShare::registerMethods(HostMethodTable& table) {
    const char* classPath = NativeUtils::kJavaClassPath;
    table.add(classPath, "rateApp", "()V", [this](const Args&) {
        rateApp();
        return JavaValue();
    });
    // The first of the three texts is not used; the second is the text to share and the third its
    // link.
    table.add(classPath, "shareGame", kThreeTexts, [this](const Args& args) {
        share(args[1].asString(), args[2].asString());
        return JavaValue();
    });
    // With nothing given, the game is shared by its store page.
    table.add(classPath, "shareGame", "()V", [this](const Args&) {
        share(ServiceConfig::shared().getStoreLink(), ServiceConfig::shared().getShareLink());
        return JavaValue();
    });
    table.add(classPath, "shareDialog", kThreeTexts, [this](const Args& args) {
        share(args[1].asString(), args[2].asString());
        // Posted whether or not the picture was saved, as share() returns no outcome. Going
        // through the queue leaves the call into the game to whoever runs the queue, not to this
        // handler.
        m_natives.post([] { NativeUtils::nativeFBShareDialog(true); });
        return JavaValue();
    });
    table.add(classPath, "openLink", kOneText, [this](const Args& args) {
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

std::string StoreAndShare::shareText(const std::string& text, const std::string& link) {
    return link.empty() ? text : text + "\n" + link;
}

// Keeps the link on the same line, unlike shareText(), and leaves no trailing space when there is
// none.
std::string StoreAndShare::scoreText(long long score, const std::string& link) {
    const std::string text = "I scored " + groupedNumber(score) + " in FuseCell!";
    return link.empty() ? text : text + " " + link;
}

std::string StoreAndShare::groupedNumber(long long number) {
    const bool negative = number < 0;
    // Through unsigned, so the most negative number has a magnitude too.
    unsigned long long magnitude =
        negative ? 0ULL - static_cast<unsigned long long>(number) : number;
    std::string digits;
    // Takes digits from the right and puts each in front. The test for count 0 lets zero itself
    // print as "0".
    for (int count = 0; count == 0 || magnitude > 0; ++count) {
        // The comma goes in only when another digit follows: 1234 builds "234", then ",234", then
        // "1,234", while 123 ends the loop before a comma is added.
        if (count > 0 && count % 3 == 0) {
            digits.insert(digits.begin(), ',');
        }
        digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10));
        magnitude /= 10;
    }
    return negative ? "-" + digits : digits;
}

NoteOverlay* StoreAndShare::getRateNote() const {
    return whileUp(m_rateNote);
}

ToastNote* StoreAndShare::getShareNote() const {
    return whileUp(m_shareNote);
}

void StoreAndShare::closeNotes() {
    // The type is spelled out because it cannot be deduced from a bare nullptr.
    putOnScene<NoteOverlay>(m_rateNote, nullptr, 0);
    putOnScene<ToastNote>(m_shareNote, nullptr, 0);
}

void StoreAndShare::rateApp() {
    const std::string& link = ServiceConfig::shared().getStoreLink();
    m_options.say("Thank you! Rate FuseCell in the store: " + link);
    putOnScene(m_rateNote,
               NoteOverlay::create(
                   kRateTitle, {"Thanks for rating FuseCell.", "Rate it in the store at", link}),
               NoteOverlay::kZOrder);
}

// Copies the text first, then tries the picture, then shows the outcome. Both messages say that
// the clipboard is filled, so the copy must stay ahead of them and must not depend on the picture.
void StoreAndShare::share(const std::string& text, const std::string& link) {
    // When the options supply a score, the caller's text is dropped and only its link is used.
    m_options.copyToClipboard(m_options.currentScore ? scoreText(m_options.currentScore(), link)
                                                     : shareText(text, link));
    // Without a clock the date is empty, and the file name leaves it out: "fusecell-score-1.png".
    const std::string date = m_options.clock ? ScorePicture::dateOf(m_options.clock()) : "";
    // Runs before showShareNote(), so the note about this share is not yet on the scene when the
    // frame is written. A missing folder or frame writer comes back as a reason, not as a saved
    // picture.
    const ScorePicture::Outcome picture =
        ScorePicture::save(PicturesFolder::locate(), date, m_options.writeFrame);
    if (picture.saved) {
        // Shortened only for display; the file was saved under the full path.
        const std::string where = PicturesFolder::shortForm(picture.path, homeFolder());
        m_options.say("Saved a picture to " + where + " and copied your score");
        showShareNote({"Saved a picture to", where, "and copied your score"}, false);
        return;
    }
    m_options.say("Could not save the picture: " + picture.reason +
                  "; your score is on the clipboard");
    showShareNote({"Could not save the picture:", picture.reason, "your score is on the clipboard"},
                  true);
}

// A second share within the note's time replaces the first note, and the new one starts its own
// countdown. The flag picks the strip's colour.
void StoreAndShare::showShareNote(const std::vector<std::string>& lines, bool isFailure) {
    putOnScene(m_shareNote, ToastNote::create(lines, isFailure), ToastNote::kZOrder);
}

} // namespace host
