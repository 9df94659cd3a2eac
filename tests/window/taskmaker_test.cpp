#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

#include "base/appsettings.h"
#include "check/taskfile.h"
#include "commands/commands.h"
#include "commands/taskcommands.h"
#include "mainwindowfixture.h"
#include "views/taskcard.h"
#include "views/taskmakerdlg.h"
#include "views/taskwindow.h"
#include "world/files/roomfile.h"

using namespace command;

namespace {

const QString kTeacherTask = QStringLiteral(ROBIK_TEST_DATA_DIR "/teacher/task.ini");
const QString kCorridor = QStringLiteral(ROBIK_TEST_DATA_DIR "/task/corridor.rrm");
// Marks every cell from Robik's up to the first one he cannot step on.
const QByteArray kSolution = "PROCEDURE go BEGIN CHECK WHILE IS FREE DO STEP CHECK *WHILE END\n";

enum CaseColumn { kRoomColumn, kWeightColumn, kHiddenColumn, kParColumn, kHintColumn };

class TaskMakerTest : public MainWindowTest {
  protected:
    QString TaskPath() const { return folder.filePath(QStringLiteral("sor.ini")); }
    QString RoomPath(int c) const {
        return folder.filePath(QStringLiteral("sor-case%1.rrm").arg(c));
    }
    QString ExpectedPath(int c) const {
        return folder.filePath(QStringLiteral("sor-case%1-expected.rrm").arg(c));
    }

    // Runs the task maker; `fill` fills the dialog, which is then confirmed with OK as often as
    // `presses` says. Gives whether the dialog closed as made.
    bool MakeTask(const std::function<void(CTaskMakerDlg&)>& fill, int presses = 1) {
        bool made = false;
        script.dialog = [&](QDialog& shown) {
            auto* dialog = dynamic_cast<CTaskMakerDlg*>(&shown);
            EXPECT_NE(dialog, nullptr);
            if (dialog == nullptr) {
                return int(QDialog::Rejected);
            }
            dialog->TitleEdit()->setText(QStringLiteral("Jelöld meg a sort!"));
            dialog->CommandEdit()->setText(QStringLiteral("go"));
            fill(*dialog);
            for (int i = 0; i < presses && dialog->result() != QDialog::Accepted; ++i) {
                dialog->OkButton()->click();
            }
            made = dialog->result() == QDialog::Accepted;
            return dialog->result();
        };
        window->OnCommand(kMakeTask);
        Settle();
        return made;
    }

    std::vector<QString> Errors() const {
        std::vector<QString> errors;
        for (const auto& shown : script.messages) {
            errors.push_back(shown.text);
        }
        return errors;
    }
};

// The room in the window is the first case, a room file the second; the loaded solution makes
// each expected room, the dialog's values are written, and the new task opens in the task window.
TEST_F(TaskMakerTest, TheDialogWritesTheTaskAndItsRoomsAndOpensIt) {
    Open();
    SetProgram(kSolution);
    script.files = {kCorridor, TaskPath()};
    const bool made = MakeTask([](CTaskMakerDlg& dialog) {
        dialog.CellsOnlyBox()->setChecked(true);
        dialog.ClimbBox()->setValue(2);
        dialog.MaxStepsEdit()->setText(QStringLiteral("100"));
        dialog.ParEdit()->setText(QStringLiteral("7"));
        dialog.AddCaseButton()->click();
        QTableWidget* cases = dialog.CaseTable();
        ASSERT_EQ(cases->rowCount(), 2);
        EXPECT_EQ(cases->item(0, kRoomColumn)->text(), QStringLiteral("a mostani szoba"));
        EXPECT_EQ(cases->item(1, kRoomColumn)->text(), QStringLiteral("corridor.rrm"));
        cases->item(0, kHintColumn)->setText(QStringLiteral("Az első mezőt is jelöld meg!"));
        cases->item(1, kHiddenColumn)->setCheckState(Qt::Checked);
        cases->item(1, kWeightColumn)->setText(QStringLiteral("3"));
    });
    ASSERT_TRUE(made) << (script.messages.empty() ? "" : script.messages.back().text.toStdString());
    EXPECT_TRUE(script.messages.empty());

    const LoadedTask read = LoadTask(TaskPath(), {});
    ASSERT_TRUE(read.task) << read.fault.message.toStdString();
    const Task& task = *read.task;
    EXPECT_EQ(task.title, QStringLiteral("Jelöld meg a sort!"));
    ASSERT_EQ(task.cases.size(), 2u);
    EXPECT_EQ(task.cases[0].roomFile, RoomPath(1));
    EXPECT_EQ(task.cases[1].expectedFile, ExpectedPath(2));
    EXPECT_EQ(task.cases[0].compare, RoomParts::CellsOnly);
    EXPECT_EQ(task.cases[0].climb, 2);
    EXPECT_EQ(task.cases[0].maxSteps, 100);
    EXPECT_EQ(task.cases[0].par, 7);
    EXPECT_EQ(task.cases[0].hint, QStringLiteral("Az első mezőt is jelöld meg!"));
    EXPECT_TRUE(task.cases[1].hidden);
    EXPECT_EQ(task.cases[1].weight, 3);
    // The window's room, and the solution's marks along its first row.
    EXPECT_EQ(task.cases[0].room, TakeSnapshot(World()));
    for (int x = 0; x < task.cases[0].expected.width; ++x) {
        EXPECT_EQ(task.cases[0].expected.cells[static_cast<std::size_t>(x)].mark, 1) << x;
    }
    EXPECT_EQ(World().GetMark(0, 0), 0) << "the learner's room is left as it was";

    TaskWindow* opened = window->Tasks().Window();
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(opened->isVisible());
    EXPECT_EQ(opened->TitleText(), QStringLiteral("Feladat: Jelöld meg a sort!"));
}

// A case the solution does not solve is named, nothing is written, and the dialog stays open
// with what was typed; so does a field that is no number, before any file is asked for.
TEST_F(TaskMakerTest, AFailedSolutionOrAWrongFieldWritesNothing) {
    Open();
    SetProgram("PROCEDURE other BEGIN STEP END\n");
    script.files = {TaskPath()};
    EXPECT_FALSE(MakeTask([](CTaskMakerDlg&) {}));
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_TRUE(script.messages[0].text.startsWith(
        QStringLiteral("A betöltött megoldó program nem oldotta meg")));
    EXPECT_TRUE(script.messages[0].text.contains(QStringLiteral("Case1 (a mostani szoba)")));
    EXPECT_FALSE(QFile::exists(TaskPath()));
    EXPECT_FALSE(QFile::exists(ExpectedPath(1)));

    script.messages.clear();
    script.fileDialogs.clear();
    SetProgram(kSolution);
    EXPECT_FALSE(MakeTask([](CTaskMakerDlg& dialog) {
        dialog.CaseTable()->item(0, kWeightColumn)->setText(QStringLiteral("sok"));
    }));
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_TRUE(script.messages[0].text.contains(QStringLiteral("Súly (Case1)")));
    EXPECT_TRUE(script.fileDialogs.empty());
}

// Files the maker did not write are replaced only after the teacher says yes; the files it wrote
// itself are replaced without a question the next time.
TEST_F(TaskMakerTest, AFileItDidNotMakeIsReplacedOnlyAfterTheQuestion) {
    Open();
    SetProgram(kSolution);
    const QString foreign = WriteFile(QStringLiteral("sor-case1.rrm"), "a room of someone else");
    script.files = {TaskPath(), TaskPath()};
    script.answers = {Prompts::Answer::No, Prompts::Answer::Yes};
    EXPECT_TRUE(MakeTask([](CTaskMakerDlg&) {}, 2));
    ASSERT_EQ(script.messages.size(), 2u);
    for (const auto& asked : script.messages) {
        EXPECT_EQ(asked.buttons, Prompts::Buttons::YesNo);
        EXPECT_TRUE(asked.text.contains(QDir::toNativeSeparators(foreign)));
        EXPECT_FALSE(asked.text.contains(QStringLiteral("sor.ini")));
    }
    EXPECT_TRUE(LoadTask(TaskPath(), {}).task);

    script.messages.clear();
    script.files = {TaskPath()};
    EXPECT_TRUE(MakeTask([](CTaskMakerDlg&) {}));
    EXPECT_TRUE(script.messages.empty());
}

// A file that cannot be written is reported with its name, never as success: the task window
// does not open and the dialog stays.
TEST_F(TaskMakerTest, AFailedWriteIsReported) {
    Open();
    SetProgram(kSolution);
    ASSERT_TRUE(QDir().mkpath(TaskPath()));
    script.files = {TaskPath()};
    script.answers = {Prompts::Answer::Yes};
    EXPECT_FALSE(MakeTask([](CTaskMakerDlg&) {}));
    ASSERT_FALSE(script.messages.empty());
    const auto& reported = script.messages.back();
    EXPECT_EQ(reported.icon, Prompts::Icon::Error);
    EXPECT_TRUE(reported.text.startsWith(QDir::toNativeSeparators(TaskPath())));
    EXPECT_TRUE(QFileInfo(TaskPath()).isDir());
    EXPECT_EQ(window->Tasks().Window(), nullptr);
}

bool HasInk(const QImage& image, const QRect& rect) {
    const QRgb paper = qRgb(255, 255, 255);
    const QRect inside = rect.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (image.pixel(x, y) != paper) {
                return true;
            }
        }
    }
    return false;
}

// The card shows the title, the command and each case the learner may see, with its two rooms,
// inside the page; a hidden case is only counted.
TEST_F(TaskMakerTest, TheCardShowsTheVisibleCasesAndCountsTheHiddenOne) {
    const LoadedTask loaded = LoadTask(kTeacherTask, {});
    ASSERT_TRUE(loaded.task);
    QImage page(850, 1200, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    const TaskCardLayout card = PaintTaskCard(painter, page.rect(), *loaded.task, appSettings());
    painter.end();

    EXPECT_EQ(card.title.text, QStringLiteral("Feladat: Jelölj és mássz!"));
    EXPECT_TRUE(card.command.text.endsWith(QStringLiteral(": folyosó")));
    ASSERT_EQ(card.cases.size(), 2u);
    EXPECT_EQ(card.cases[0].caseIndex, 0);
    EXPECT_EQ(card.cases[1].caseIndex, 2);
    EXPECT_EQ(card.cases[0].label.text, QStringLiteral("1. próbaeset"));
    EXPECT_EQ(card.cases[1].label.text, QStringLiteral("2. próbaeset – a parancsa: STEP STEP"));
    ASSERT_TRUE(card.hidden);
    EXPECT_TRUE(card.hidden->text.contains(u'1'));
    std::vector<QRect> parts = {card.title.rect, card.command.rect, card.hidden->rect};
    for (const TaskCardLayout::Case& shown : card.cases) {
        parts.insert(parts.end(), {shown.label.rect, shown.startCaption.rect, shown.start,
                                   shown.goalCaption.rect, shown.goal});
        EXPECT_FALSE(shown.start.intersects(shown.goal));
    }
    for (const QRect& part : parts) {
        EXPECT_TRUE(page.rect().contains(part)) << part.x() << "," << part.y();
        EXPECT_TRUE(HasInk(page, part)) << part.x() << "," << part.y();
    }
    EXPECT_FALSE(card.cases[0].start.intersects(card.cases[1].start));
}

// Extrák > the card: with no task open the task is asked for, then the print dialog gives a PDF.
TEST_F(TaskMakerTest, TheCardPrintsToAPdfThroughThePrintDialog) {
    Open();
    const QString pdf = folder.filePath(QStringLiteral("card.pdf"));
    script.files = {kTeacherTask};
    script.dialog = [&](QDialog& dialog) {
        auto* print = qobject_cast<QPrintDialog*>(&dialog);
        EXPECT_NE(print, nullptr);
        if (print == nullptr) {
            return int(QDialog::Rejected);
        }
        print->printer()->setOutputFormat(QPrinter::PdfFormat);
        print->printer()->setOutputFileName(pdf);
        return int(QDialog::Accepted);
    };
    window->OnCommand(kPrintTaskCard);
    Settle();
    EXPECT_TRUE(script.messages.empty());
    EXPECT_EQ(script.dialogsRun, 1);
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
}

}  // namespace
