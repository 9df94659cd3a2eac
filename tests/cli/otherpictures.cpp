#include <QtGlobal>

#include "cli/picturemodule.h"

// A pictures module made for another interface version: it gives its table to no caller.
extern "C" Q_DECL_EXPORT const PictureModuleTable* RobikPicturesTable(int) {
    return nullptr;
}
