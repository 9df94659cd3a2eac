#pragma once

#include <QString>
#include <functional>

#include "world/roomwords.h"

class CRoomView;
class QAccessibleEvent;

// The room view's description: the keys of direct control.
inline constexpr int kRoomKeysString = 626;

// Tells a screen reader where Robik is: the room view's accessible name holds the words, and each
// change of them is sent as an accessible event. During a run it stays quiet, so the reader is
// not flooded with every step, and speaks again when the run has ended.
class RoomSpeaker {
  public:
    RoomSpeaker(CRoomView& view, RoomWordsTexts texts, QString keysHint);

    // The room or Robik may have changed: a new text is told, the same one is not repeated.
    void Tell();
    // While quiet nothing is told; becoming loud tells the room as it is then.
    void SetQuiet(bool quiet);

    // Where the change events go: Qt's accessibility, which hands them to a listening screen
    // reader; a test listens itself.
    using Announcer = std::function<void(QAccessibleEvent*)>;
    void SetAnnouncer(Announcer announcer) { announcer_ = std::move(announcer); }

    const RoomWordsTexts& Texts() const { return texts_; }
    QString Words() const;

  private:
    CRoomView& view_;
    RoomWordsTexts texts_;
    bool quiet_ = false;
    Announcer announcer_;
};
