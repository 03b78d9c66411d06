// The desktop store and share sheet: rating opens a thank-you note with the store link; sharing
// saves a picture of the screen to the pictures folder and puts the score on the clipboard.
#pragma once

#include "engine/base/RefPtr.h"
#include "host/HostMethodTable.h"
#include "host/HostOptions.h"
#include "host/NativeCallQueue.h"
#include "host/NoteOverlay.h"
#include "host/ToastNote.h"

#include <string>
#include <vector>

namespace host {

// A desktop has no store page or share sheet to open. Rating shows a note over the game with
// the store link of the service configuration. A share does what a phone's share sheet would
// hand on: a picture of the screen, saved into the user's pictures folder (PicturesFolder) under
// a new name (ScorePicture), and a one-line score text with the share link on the clipboard; a
// note along the bottom of the screen says where the picture went, or why it did not. Each is also
// one line on the terminal. The share dialog is the one request the game's Java side answers: it
// reports a completed share through NativeUtils::nativeFBShareDialog(true), since the text did
// reach the clipboard.
class StoreAndShare {
public:
    StoreAndShare(const HostOptions& options, NativeCallQueue& natives);

    // rateApp, shareGame (no argument and three texts), shareDialog, openLink, openAppPackage
    // and postATweet.
    void registerMethods(HostMethodTable& table);

    // What a share puts on the clipboard without a score: the text, then the link on a line of
    // its own when there is one.
    static std::string shareText(const std::string& text, const std::string& link);
    // What a share puts on the clipboard with the score: "I scored 1,234 in FuseCell! <link>".
    static std::string scoreText(long long score, const std::string& link);
    // 1234567 as "1,234,567".
    static std::string groupedNumber(long long number);

    // The notes while they are up, else null.
    NoteOverlay* getRateNote() const;
    ToastNote* getShareNote() const;
    // Takes both notes off the screen.
    void closeNotes();

private:
    void rateApp();
    void share(const std::string& text, const std::string& link);
    // The note of a share on screen, its lines as shown; replaces an older one.
    void showShareNote(const std::vector<std::string>& lines, bool isFailure);

    HostOptions m_options;
    NativeCallQueue& m_natives;
    engine::RefPtr<NoteOverlay> m_rateNote;
    engine::RefPtr<ToastNote> m_shareNote;
};

} // namespace host
