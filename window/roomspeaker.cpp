#include "window/roomspeaker.h"

#include <QAccessible>

#include "window/roomview.h"

RoomSpeaker::RoomSpeaker(CRoomView& view, RoomWordsTexts texts, QString keysHint)
    : view_(view), texts_(std::move(texts)), announcer_(&QAccessible::updateAccessibility) {
    view_.setAccessibleDescription(keysHint);
    Tell();
}

QString RoomSpeaker::Words() const {
    return DescribeRobik(view_.Graphics(), texts_);
}

void RoomSpeaker::Tell() {
    if (quiet_) {
        return;
    }
    const QString words = Words();
    if (words == view_.accessibleName()) {
        return;
    }
    view_.setAccessibleName(words);
    // The event a screen reader reads the new name on; setting the name does not send it.
    QAccessibleEvent changed(&view_, QAccessible::NameChanged);
    announcer_(&changed);
}

void RoomSpeaker::SetQuiet(bool quiet) {
    quiet_ = quiet;
    Tell();
}
