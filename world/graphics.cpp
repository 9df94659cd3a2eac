/*
 * Carries out the rules of Robik's room on a flat array of cells: moving him, changing stacks and
 * marks, answering questions about places. Init has to run first, since it reads the sizes,
 * allocates the cells and resets Robik and the counter; before that no cell is found. An operation
 * works on Robik's cell or the one ahead, keeps within the height limit, and refreshes the picture
 * area it touched. Turns, steps and brick operations also raise the counter, even when nothing
 * could change; wall and mark operations leave it alone.
 */
#include "world/graphics.h"
#include "world/roomdata.h"

#include <QCoreApplication>
#include <QEvent>
#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "base/appsettings.h"
#include "base/messages.h"

namespace {

constexpr int kWallUnits = 5;
// No settings source goes beyond 20; larger sizes would only come from a damaged store.
constexpr int kLargestSide = 100;

constexpr std::array<int, 8> kVersionBytes = {1, 0, 0, 8, 0, 0, 0, 0};

const char* const kAuthorText = "Robik 3D developers";
const char* const kBuildDate = "21.09.2003";
const char* const kDescription = "Robik's room: world rules and its isometric picture";

}  // namespace

// Keeps the address of the settings, not a copy, so changes to that record take effect at the next
// Init.
CGraphics::CGraphics(const AppSettings& settings) : settingsSource(&settings) {}

// Virtual calls made here reach this class's own versions, so a derived class has to release what
// its overrides manage in its own destructor.
CGraphics::~CGraphics() {
    FreeCells();
    ReleaseScene();
    DeletePens();
    ClearDirtyRect();
}

void CGraphics::TrackChanges(bool on) {
    if (on && !tracksChanges) {
        SetDirtyAll();
    }
    tracksChanges = on;
}

// Inline: every operation ends with it, and only this file calls it.
inline void CGraphics::Count() {
    ++counter;
    if (counterHost != nullptr) {
        PostCounterChanged();
    }
}

// The event queue takes ownership of the event and delivers it later, so the host sees the state
// at delivery. The null test is repeated because Init calls this directly.
void CGraphics::PostCounterChanged() {
    if (counterHost != nullptr) {
        QCoreApplication::postEvent(counterHost, new QEvent(EventType(WM_COUNTER_CHANGED)));
    }
}

void CGraphics::TurnRight() {
    // The same as the remainder taken into 0..3, negative directions included.
    direction = (direction + 1) & 3;
    if (AreaWanted()) {
        Refresh(RobotBox(robotX, robotY));
    }
    Count();
}

void CGraphics::TurnLeft() {
    // From direction 0 this gives -1 & 3 = 3, so the result stays in 0..3.
    direction = (direction - 1) & 3;
    if (AreaWanted()) {
        Refresh(RobotBox(robotX, robotY));
    }
    Count();
}

// The old box is taken before Robik moves and the new one after, so that his former picture is
// erased as well. A blocked step changes no position but still counts.
void CGraphics::Step() {
    int newX = 0;
    int newY = 0;
    if (StepTarget(newX, newY)) {
        if (AreaWanted()) {
            const QRect oldBox = RobotBox(robotX, robotY);
            robotX = newX;
            robotY = newY;
            const QRect newBox = RobotBox(robotX, robotY);
            if (tracksChanges) {
                AddDirtyRect(oldBox);
                AddDirtyRect(newBox);
            }
            // One pass over both boxes: repainting a little more than changed is still exact.
            RepaintArea(oldBox.united(newBox));
        } else {
            robotX = newX;
            robotY = newY;
        }
    }
    Count();
}

// Writes x and y even when the answer is false. HeightAt gives 0 where there is no cell, so the
// height rule has a result off the room too.
bool CGraphics::StepTargetByParts(int& x, int& y) const {
    x = AheadX();
    y = AheadY();
    return FrontInside() && HeightAt(x, y) - HeightAt(robotX, robotY) < maxJump;
}

void CGraphics::TakeBrick() {
    const int x = AheadX();
    const int y = AheadY();
    RoomCell* cell = FrontInside() ? CellAt(x, y) : nullptr;
    if (cell != nullptr) {
        // The height is taken before the brick goes, so the refreshed area starts at the old top:
        // 2 wall blocks and 3 bricks give level 13, although the stack then ends at 12.
        const int h = kWallUnits * cell->walls + cell->bricks;
        if (h > 0) {
            // As RemoveBrick: a front of wall blocks only gives nothing.
            if (cell->bricks > 0) {
                --cell->bricks;
            }
            if (AreaWanted()) {
                Refresh(QRect(AnchorX(x, y), AnchorY(x, y, h), 65, 49));
            }
        }
    }
    Count();
}

void CGraphics::PutBrick() {
    const int x = AheadX();
    const int y = AheadY();
    RoomCell* cell = FrontInside() ? CellAt(x, y) : nullptr;
    if (cell != nullptr) {
        const int h = kWallUnits * cell->walls + cell->bricks;
        if (h < maxHeight) {
            ++cell->bricks;
            if (AreaWanted()) {
                // Level h + 1 is the top of the new brick; anchoring at h would leave it out of
                // the area.
                Refresh(QRect(AnchorX(x, y), AnchorY(x, y, h + 1), 65, 49));
            }
        }
    }
    Count();
}

// Wall blocks lie under the bricks, so taking one lowers the whole stack by 5 units and the
// column's box is refreshed, not just the top.
void CGraphics::TakeWall() {
    const int x = AheadX();
    const int y = AheadY();
    if (FrontInside() && GetWalls(x, y) > 0) {
        RemoveWall(x, y);
        Refresh(ColumnBox(x, y));
    }
}

void CGraphics::PutWall() {
    const int x = AheadX();
    const int y = AheadY();
    // A block needs 5 free units: with a maximum height of 13 it fits on a stack of 8 but not on
    // one of 9.
    if (FrontInside() && HeightAt(x, y) <= maxHeight - kWallUnits) {
        AddWall(x, y);
        Refresh(ColumnBox(x, y));
    }
}

void CGraphics::DrawingOn() {
    // Operations do not repaint the scene while drawing is off, so the whole picture is made anew
    // here.
    drawingOn = 1;
    RedrawAll();
}

void CGraphics::DrawingOff() {
    drawingOn = 0;
}

void CGraphics::PutMark() {
    MarkOwnCell(1);
}

void CGraphics::RemoveMark() {
    MarkOwnCell(0);
}

// The mark shows on top of the stack, hence the area at the cell's full height.
void CGraphics::MarkOwnCell(int value) {
    if (RoomCell* cell = CellAt(robotX, robotY)) {
        cell->mark = value;
    }
    if (AreaWanted()) {
        const int h = HeightAt(robotX, robotY);
        Refresh(QRect(AnchorX(robotX, robotY), AnchorY(robotX, robotY, h), 65, 48));
    }
}

int CGraphics::IsMarkHere() const {
    const RoomCell* cell = CellAt(robotX, robotY);
    return cell != nullptr ? cell->mark : 0;
}

bool CGraphics::IsBrickAhead() const {
    const RoomCell* cell = CellAt(AheadX(), AheadY());
    return cell != nullptr && cell->bricks > 0;
}

bool CGraphics::IsWallAhead() const {
    // The edge of the room counts as a wall, whereas IsBrickAhead finds no cell there and answers
    // false.
    if (!FrontInside()) {
        return true;
    }
    const RoomCell* cell = CellAt(AheadX(), AheadY());
    return cell != nullptr && cell->walls > 0;
}

bool CGraphics::CanStep() const {
    return MayStep();
}

int CGraphics::GetMark(int x, int y) const {
    const RoomCell* cell = CellAt(x, y);
    return cell != nullptr ? cell->mark : 0;
}

void CGraphics::SetMark(int x, int y, int value) {
    // Any non-zero value marks the cell: a mark is 0 or 1 whoever sets it.
    if (RoomCell* cell = CellAt(x, y)) {
        cell->mark = value != 0 ? 1 : 0;
    }
}

bool CGraphics::IsFrontInside() const {
    return FrontInside();
}

int CGraphics::FrontY() const {
    return AheadY();
}

int CGraphics::FrontX() const {
    return AheadX();
}

// Level maxHeight is not inside, so in a room of height 8 a full stack reaches level 7 but the
// answer for 8 is false.
bool CGraphics::Reaches(int x, int y, int z) const {
    return IsInside(x, y, z) && GetHeight(x, y) >= z;
}

int CGraphics::GetWalls(int x, int y) const {
    const RoomCell* cell = CellAt(x, y);
    return cell != nullptr ? cell->walls : 0;
}

int CGraphics::GetBricks(int x, int y) const {
    const RoomCell* cell = CellAt(x, y);
    return cell != nullptr ? cell->bricks : 0;
}

int CGraphics::GetHeight(int x, int y) const {
    return HeightAt(x, y);
}

bool CGraphics::IsInside(int x, int y, int z) const {
    return cells != nullptr && x >= 0 && x < width && y >= 0 && y < depth && z >= 0 &&
           z < maxHeight;
}

// Building functions like this one neither repaint nor count; a caller such as ApplyRoom redraws
// once at the end.
void CGraphics::AddBrick(int x, int y) {
    RoomCell* cell = CellAt(x, y);
    if (cell != nullptr && GetHeight(x, y) < maxHeight) {
        ++cell->bricks;
    }
}

void CGraphics::AddWall(int x, int y) {
    RoomCell* cell = CellAt(x, y);
    if (cell != nullptr && GetHeight(x, y) <= maxHeight - kWallUnits) {
        ++cell->walls;
    }
}

void CGraphics::RemoveBrick(int x, int y) {
    RoomCell* cell = CellAt(x, y);
    if (cell != nullptr && cell->bricks > 0) {
        --cell->bricks;
    }
}

void CGraphics::RemoveWall(int x, int y) {
    RoomCell* cell = CellAt(x, y);
    if (cell != nullptr && cell->walls > 0) {
        --cell->walls;
    }
}

// The sizes must be loaded before the cells are allocated, and the cells cleared before the scene
// is built. On failure the old room is already gone, and the counter is neither reset nor posted.
// The host, change tracking and view turn are kept.
int CGraphics::Init() {
    ReleaseScene();
    LoadSizes();
    CreatePens();
    robotX = 0;
    robotY = 0;
    direction = 0;
    drawingOn = 1;
    if (AllocateCells() != 0) {
        return -1;
    }
    ClearCells();

    BuildScene();

    counter = 0;
    PostCounterChanged();
    return 0;
}

// Cell indexes are computed from width and depth, so new sizes need AllocateCells before a cell is
// used again. Subtracting the headroom undoes what ApplyRoom added, which makes maxHeight the
// room's own height.
void CGraphics::LoadSizes() {
    const AppSettings& settings = Settings();
    width = settings.MaxX;
    depth = settings.MaxY;
    maxZ = settings.MaxZ;
    maxJump = settings.MaxJump;
    maxHeight = maxZ - kRoomHeadroom;
}

void CGraphics::FreeCells() {
    cells.reset();
}

int CGraphics::AllocateCells() {
    // Freed before the size test, so a failure leaves no old cells behind that would be indexed
    // with the new sizes.
    FreeCells();
    // Unusable sizes count as a failed allocation: every slot then sees no room.
    if (width < 1 || depth < 1 || maxHeight < 1 || width > kLargestSide || depth > kLargestSide ||
        maxZ > kLargestSide) {
        return -1;
    }
    cells.reset(new (std::nothrow) RoomCell[static_cast<std::size_t>(width) * depth]);
    return cells != nullptr ? 0 : -1;
}

void CGraphics::ClearCells() {
    if (cells == nullptr) {
        return;
    }
    std::fill(cells.get(), cells.get() + static_cast<std::size_t>(width) * depth, RoomCell{});
}

int CGraphics::GetInfo(int index, char* buffer, int size) const {
    std::string text;
    bool fits = false;
    switch (index) {
        case 0:
        case 1:
        case 2:
            text = index == 0 ? kAuthorText : index == 1 ? kBuildDate : kDescription;
            // Strictly smaller, because the closing zero needs a byte too: a text of 10 characters
            // takes a buffer of at least 11.
            fits = static_cast<int>(text.size()) < size;
            break;
        case 3:
            for (int i = 0; i < 4; ++i) {
                if (i > 0) {
                    text += '.';
                }
                text += std::to_string(GetVersionByte(i));
            }
            fits = size > 16;
            break;
        case 4:
            for (int i = 4; i < 8 && GetVersionByte(i) != 0; ++i) {
                text += static_cast<char>(GetVersionByte(i));
            }
            // At most four characters and the closing zero are copied, so 5 bytes are enough.
            fits = size > 4;
            break;
        default:
            return -1;
    }
    if (!fits || buffer == nullptr) {
        return -1;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return 0;
}

int CGraphics::GetVersionByte(int index) const {
    return index >= 0 && index < static_cast<int>(kVersionBytes.size()) ? kVersionBytes[index] : -1;
}
