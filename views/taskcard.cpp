/*
 * Paints a task onto one page: the title, the command, then each visible case as its starting room
 * beside its expected room, and a note at the bottom that counts the hidden cases. PaintTaskCard
 * first takes the text heights off the page, then builds the rooms, tries column counts to find
 * the largest pictures, and paints the cells row by row. PlaceText measures with the painter's
 * current font, so the font must be set before it is called. The returned TaskCardLayout records
 * the painted rectangles and texts.
 */
#include "views/taskcard.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <memory>

#include "base/resources.h"
#include "world/files/roomfile.h"
#include "world/scenegraphics.h"

namespace {

enum TaskCardText : int {
    kTaskTitleText = 361,   // %1 the title
    kCommandText = 831,     // %1 the command
    kCaseText = 832,        // %1 the number of the case among those on the card
    kOwnCommandText = 826,  // %1 the case, %2 the command it runs
    kStartText = 833,
    kGoalText = 834,
    kHiddenCasesText = 837,  // %1 how many
};

// A room of the card in a component of its own, so the learner's room is never touched.
struct CardRoom {
    explicit CardRoom(const AppSettings& from) : settings(from), graphics(settings) {}
    // Stands before graphics because members are initialised in this order and graphics is
    // constructed from this copy.
    AppSettings settings;
    CSceneGraphics graphics;
    bool built = false;
    QSize Size() const { return {graphics.GetSceneWidth(), graphics.GetSceneHeight()}; }
};

// Gives a room even when ApplyRoom fails; built is false then and PaintRoom leaves its place
// blank.
std::unique_ptr<CardRoom> BuildRoom(const RoomData& room, const AppSettings& settings) {
    auto built = std::make_unique<CardRoom>(settings);
    built->built = ApplyRoom(built->graphics, room, built->settings);
    return built;
}

// The scale at which a scene fits a box.
double FitScale(QSize scene, QSize box) {
    if (scene.isEmpty() || box.isEmpty()) {
        return 0.0;
    }
    // The smaller ratio wins, so both sides fit: a scene of 400 by 300 in a box of 200 by 200 gets
    // 0.5, not 0.67.
    return std::min(static_cast<double>(box.width()) / scene.width(),
                    static_cast<double>(box.height()) / scene.height());
}

// The scene as large as `box` allows, centred in it, the outlines drawn as vectors.
void PaintRoom(QPainter& painter, CardRoom& room, const QRect& box) {
    if (!room.built) {
        return;
    }
    const QSize scene = room.Size();
    const double scale = FitScale(scene, box.size());
    if (scale <= 0.0) {
        return;
    }
    painter.save();
    // The shift comes before the scaling, so it counts in page units: a 400 by 300 scene in a 200
    // by 200 box becomes 200 by 150 and moves down by 25.
    painter.translate(box.x() + (box.width() - scene.width() * scale) / 2,
                      box.y() + (box.height() - scene.height() * scale) / 2);
    painter.scale(scale, scale);
    room.graphics.PaintScene(painter, QRect(QPoint(0, 0), scene));
    painter.restore();
}

// A word-wrapped text at the top of `area`; gives its rectangle.
TaskCardLayout::Text PlaceText(QPainter& painter, const QRect& area, const QString& text) {
    const QRect bounds =
        painter.boundingRect(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    // Keeps the full width and takes just the height from the text, so DrawText breaks the lines
    // where they were measured.
    return {QRect(area.left(), area.top(), area.width(), bounds.height()), text};
}

void DrawText(QPainter& painter, const TaskCardLayout::Text& text) {
    painter.drawText(text.rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text.text);
}

}  // namespace

TaskCardLayout PaintTaskCard(QPainter& painter, const QRect& page, const Task& task,
                             const AppSettings& settings) {
    const ResourceSource& res = resources();
    TaskCardLayout layout;
    // Sizes derive from the page, so the card keeps its proportions at different resolutions: 2100
    // by 2970 gives a margin of 105, an area of 1890 by 2760, a gap of 46 and fonts of 92 and 50
    // pixels.
    const int margin = std::max(1, std::min(page.width(), page.height()) / 20);
    const QRect area = page.adjusted(margin, margin, -margin, -margin);
    const int gap = std::max(1, area.height() / 60);

    painter.save();
    painter.setPen(Qt::black);
    QFont titleFont = painter.font();
    titleFont.setPixelSize(std::max(1, area.height() / 30));
    titleFont.setBold(true);
    // Taken before titleFont is set on the painter, so it does not inherit the bold.
    QFont bodyFont = painter.font();
    bodyFont.setPixelSize(std::max(1, area.height() / 55));

    painter.setFont(titleFont);
    layout.title = PlaceText(painter, area, res.String(kTaskTitleText).arg(task.title));
    DrawText(painter, layout.title);
    painter.setFont(bodyFont);
    const int lineHeight = QFontMetrics(bodyFont, painter.device()).height();
    // The cases of one task may each run a command of their own: the card names the first case's,
    // and beside a case the one it runs instead.
    const QString command =
        task.cases.empty() ? QString() : QString::fromStdString(task.cases.front().command);
    layout.command = PlaceText(painter, area.adjusted(0, layout.title.rect.height() + gap, 0, 0),
                               res.String(kCommandText).arg(command));
    DrawText(painter, layout.command);

    std::vector<int> shown;
    for (std::size_t c = 0; c < task.cases.size(); ++c) {
        if (!task.cases[c].hidden) {
            shown.push_back(static_cast<int>(c));
        }
    }
    const int hiddenCount = static_cast<int>(task.cases.size() - shown.size());
    QRect casesArea(area.left(), layout.command.rect.bottom() + 1 + 2 * gap, area.width(), 0);
    casesArea.setBottom(area.bottom());
    if (hiddenCount > 0) {
        const QString hiddenText = res.String(kHiddenCasesText).arg(hiddenCount);
        const int height =
            painter.boundingRect(area, Qt::AlignLeft | Qt::TextWordWrap, hiddenText).height();
        // area.bottom() is the last row inside the area, so a height of 20 that ends at row 99
        // starts at 80.
        layout.hidden = TaskCardLayout::Text{
            QRect(area.left(), area.bottom() - height + 1, area.width(), height), hiddenText};
        DrawText(painter, *layout.hidden);
        casesArea.setBottom(layout.hidden->rect.top() - gap);
    }

    // Starting and expected room of each shown case, in the order of shown. They are built before
    // the columns are chosen, because their sizes decide that.
    std::vector<std::pair<std::unique_ptr<CardRoom>, std::unique_ptr<CardRoom>>> rooms;
    for (const int c : shown) {
        const TaskCase& taskCase = task.cases[static_cast<std::size_t>(c)];
        rooms.emplace_back(BuildRoom(taskCase.room, settings),
                           BuildRoom(taskCase.expected, settings));
    }
    // As many columns of cases as give the rooms the most room.
    const int count = static_cast<int>(shown.size());
    // The space for one picture with this many columns. Rows round up, so 5 cases in 2 columns
    // need 3. A cell holds two pictures side by side under a label line and a caption line, each
    // followed by a gap.
    const auto pictureBox = [&](int columns) {
        const int rows = (count + columns - 1) / columns;
        const int cellWidth = (casesArea.width() - (columns - 1) * 2 * gap) / columns;
        const int cellHeight = (casesArea.height() - (rows - 1) * 2 * gap) / rows;
        return QSize((cellWidth - gap) / 2, cellHeight - 2 * lineHeight - 2 * gap);
    };
    int columns = 1;
    // Below any scale, so one column is taken even when nothing fits and each scale is 0.
    double best = -1.0;
    for (int tried = 1; tried <= std::max(1, count); ++tried) {
        double smallest = 1e300;
        for (const auto& [start, goal] : rooms) {
            smallest = std::min({smallest, FitScale(start->Size(), pictureBox(tried)),
                                 FitScale(goal->Size(), pictureBox(tried))});
        }
        // The worst-fitting picture rates a column count, and the count with the best such scale
        // wins; a tie keeps the fewer columns.
        if (smallest > best) {
            best = smallest;
            columns = tried;
        }
    }
    const QSize box = pictureBox(columns);
    const int cellWidth = 2 * box.width() + gap;
    const int cellHeight = box.height() + 2 * lineHeight + 2 * gap;
    for (int i = 0; i < count; ++i) {
        // Cases fill row after row: with 2 columns, i = 3 goes to column 1 of row 1, counted from
        // 0.
        const QPoint corner(casesArea.left() + (i % columns) * (cellWidth + 2 * gap),
                            casesArea.top() + (i / columns) * (cellHeight + 2 * gap));
        TaskCardLayout::Case shownCase;
        shownCase.caseIndex = shown[static_cast<std::size_t>(i)];
        const TaskCase& taskCase = task.cases[static_cast<std::size_t>(shownCase.caseIndex)];
        // The number counts the shown cases alone: if the first two of three are hidden, the third
        // is labelled 1 while its caseIndex is 2.
        QString label = res.String(kCaseText).arg(i + 1);
        if (taskCase.command != task.cases.front().command) {
            // The two-argument arg() replaces both places in one pass, so a "%1" inside the
            // command stays as it is.
            label =
                res.String(kOwnCommandText).arg(label, QString::fromStdString(taskCase.command));
        }
        shownCase.label = {QRect(corner, QSize(cellWidth, lineHeight)), label};
        const int captionTop = corner.y() + lineHeight + gap;
        shownCase.startCaption = {QRect(corner.x(), captionTop, box.width(), lineHeight),
                                  res.String(kStartText)};
        shownCase.goalCaption = {
            QRect(corner.x() + box.width() + gap, captionTop, box.width(), lineHeight),
            res.String(kGoalText)};
        const int pictureTop = captionTop + lineHeight + gap;
        shownCase.start = QRect(corner.x(), pictureTop, box.width(), box.height());
        shownCase.goal =
            QRect(corner.x() + box.width() + gap, pictureTop, box.width(), box.height());
        QFont bold = bodyFont;
        bold.setBold(true);
        painter.setFont(bold);
        painter.drawText(shownCase.label.rect, Qt::AlignLeft | Qt::AlignVCenter,
                         shownCase.label.text);
        painter.setFont(bodyFont);
        painter.drawText(shownCase.startCaption.rect, Qt::AlignLeft | Qt::AlignVCenter,
                         shownCase.startCaption.text);
        painter.drawText(shownCase.goalCaption.rect, Qt::AlignLeft | Qt::AlignVCenter,
                         shownCase.goalCaption.text);
        PaintRoom(painter, *rooms[static_cast<std::size_t>(i)].first, shownCase.start);
        PaintRoom(painter, *rooms[static_cast<std::size_t>(i)].second, shownCase.goal);
        layout.cases.push_back(std::move(shownCase));
    }
    painter.restore();
    return layout;
}
