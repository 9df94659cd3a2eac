/*
 * Picks the text and caption for a failed file operation from the error's message number alone;
 * the cause plays no part.
 */
#include "base/fileresult.h"

#include "base/resources.h"

QString FileErrorText(const FileError& error) {
    if (error.message == kRoomSaveFailedText || error.message == kRoomRefusedText ||
        error.message == kRoomUnfitText) {
        return resources().String(error.message);
    }
    // Any other message number is used as the caption, so the detail becomes the text.
    return error.detail;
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
