#pragma once

// Qt's own dialogs (message box buttons, the file dialog, the colour chooser, the print dialogs,
// the edit context menus) speak Hungarian with the built-in texts: installs their translation
// into the running application. True when it is in use; installing twice is harmless.
bool InstallHungarianQtTexts();

// Back to Qt's own English texts.
void RemoveHungarianQtTexts();
