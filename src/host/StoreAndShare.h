// The desktop store and share sheet: rating, sharing, links and posts, said through the options'
// output, with shared text put on the clipboard.
#pragma once

#include "host/HostMethodTable.h"
#include "host/HostOptions.h"
#include "host/NativeCallQueue.h"

#include <string>

namespace host {

// A desktop has no store page or share sheet to open, so each request is said as a message the
// player can act on: rating names the store link of the service configuration; a share says its
// title and text and copies text and link to the clipboard, ready to paste. The share dialog is
// the one request the game's Java side answers: it reports a completed share through
// NativeUtils::nativeFBShareDialog(true), since the text did reach the clipboard.
class StoreAndShare {
public:
    StoreAndShare(const HostOptions& options, NativeCallQueue& natives);

    // rateApp, shareGame (no argument and three texts), shareDialog, openLink, openAppPackage
    // and postATweet.
    void registerMethods(HostMethodTable& table);

    // What a share of these three texts puts on the clipboard: the text, then the link on a
    // line of its own when there is one.
    static std::string shareText(const std::string& text, const std::string& link);

private:
    void rateApp() const;
    void share(const std::string& title, const std::string& text, const std::string& link) const;

    HostOptions m_options;
    NativeCallQueue& m_natives;
};

} // namespace host
