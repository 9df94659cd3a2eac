#pragma once

#include "base/resources.h"

#include <QSize>
#include <QString>
#include <QToolBar>
#include <functional>
#include <vector>

// One toolbar entry; command 0 with string 0 is a separator.
struct ToolBarEntry {
    int command = 0;
    int image = 0;
    int toolTip = 0;  // string number
};

// The buttons of the command table in picture order, a separator before each group.
const std::vector<ToolBarEntry>& ToolBarEntries();

inline constexpr int kToolBarBitmap = 161;
inline constexpr QSize kToolBarImageSize{16, 15};
inline constexpr int kToolBarControlId = 59392;
// The tooltip buffer holds 80 characters with its terminating zero.
inline constexpr qsizetype kToolTipLength = 79;

// The text cut to what a tooltip holds, never in the middle of a surrogate pair.
QString CutToolTip(const QString& text);

// The tooltip of the first entry with this command; empty when no entry has it.
QString ToolTipFor(int command, const ResourceSource& source = resources());

// The main window's toolbar: the entries above with the pictures of bitmap 161, flat buttons,
// tooltips from the string table; the buttons of commands still to come are grey. It sizes and
// places nothing itself: the window puts it at (4, 5) with MaximumSize().
class CMainToolBar : public QToolBar {
    Q_OBJECT
  public:
    CMainToolBar(QWidget* parent, std::function<void(int)> onCommand,
                 const ResourceSource& source = resources());

    // The size the control asked for once its buttons were added.
    QSize MaximumSize() const { return maximumSize_; }

    // The button's action of the command; nullptr for a command not on the toolbar.
    QAction* Action(int command) const;

    // Entries with a picture (9).
    static int ImageCount();

  private:
    QSize maximumSize_;
};
