/*
 * Turns a FileError into the words of a message box, choosing by its message number between a
 * fixed text and the cause joined with the detail.
 */
#include "base/fileerrortext.h"

#include "base/resources.h"

QString FileErrorDetail(const FileError& error) {
    const int cause = FileCauseText(error.cause);
    // Zero means the cause has no text to wrap around the detail.
    if (cause == 0) {
        return error.detail;
    }
    QString text = resources().String(cause);
    // A cause text without "%s" is shown as it is, and the detail is then lost.
    return text.replace(QStringLiteral("%s"), error.detail);
}

QString FileErrorText(const FileError& error) {
    if (error.message == kRoomSaveFailedText || error.message == kRoomRefusedText ||
        error.message == kRoomUnfitText) {
        return resources().String(error.message);
    }
    return FileErrorDetail(error);
}

QString FileErrorCaption(const FileError& error) {
    switch (error.message) {
        case kRoomSaveFailedText:
            return resources().String(kFileErrorCaption);
        case kRoomRefusedText:
        case kRoomUnfitText:
            return resources().String(kRoomRefusedCaption);
        default:
            return resources().String(error.message);
    }
}
