/*
 * Ties the editor's dialog, menus and commands together by number: OnCommand in the dialog picks
 * the action by the command number that a menu entry, button or child control reports, while the
 * dialog and menu numbers select what is read from the resources.
 */
#pragma once

// Command and resource numbers of the program editor.
inline constexpr int kEditorDialog = 129;
inline constexpr int kEditorMenuBar = 143;
inline constexpr int kEditorMenu = 141;  // the list's two popups and the editor's

inline constexpr int kCmdOk = 1;
inline constexpr int kCmdCancel = 2;
inline constexpr int kCmdJump = 32774;
inline constexpr int kCmdNewDefinition = 32776;
inline constexpr int kCmdKeep = 32778;
inline constexpr int kCmdDiscard = 32779;
inline constexpr int kCmdSelectAll = 32780;
inline constexpr int kCmdRefresh = 32781;
inline constexpr int kCmdRequestNew = 32782;
inline constexpr int kCmdShowReference = 32803;
inline constexpr int kCmdShowList = 32804;
inline constexpr int kCmdToggleButton = 1080;
inline constexpr int kCmdCopy = 57634;
inline constexpr int kCmdCut = 57635;
inline constexpr int kCmdPaste = 57637;
inline constexpr int kCmdUndo = 57643;
