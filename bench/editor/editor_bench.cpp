// The program editor's speed on the offscreen platform: RefreshList over programs of 100, 1,000
// and 10,000 definitions (the last about 1 MB), once with nothing changed and once after one
// definition was renamed; one typed character in a 1 MB program with its colouring on; the
// structure marks after an edit; and the editor's opening on 100,000 definitions. The typing and
// the opening each run beside their floor in the same run: a bare QPlainTextEdit with the same
// text, font and size, and for the opening that control beside a plain list of the names.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QListView>
#include <QPlainTextEdit>
#include <QStringListModel>
#include <QTextCursor>
#include <algorithm>
#include <memory>
#include <string>

#include "base/resources.h"
#include "editor/commandlistbox.h"
#include "editor/editordlg.h"
#include "editor/programedit.h"
#include "editor/structurepartner.h"
#include "prompts/prompts.h"

namespace {

class NoPrompts final : public Prompts {
  public:
    Answer Message(QWidget*, const QString&, const QString&, Icon, Buttons) override {
        return Answer::No;
    }
    std::optional<QString> OpenFile(QWidget*, const FileDialog&) override { return {}; }
    std::optional<QString> SaveFile(QWidget*, const FileDialog&) override { return {}; }
    std::optional<std::uint32_t> ChooseColor(QWidget*, std::uint32_t) override { return {}; }
    int ExecDialog(QDialog&) override { return 0; }
};

// About 100 bytes a definition, so 10,000 of them make 1 MB.
std::string Program(int definitions) {
    std::string text;
    for (int i = 0; i < definitions; ++i) {
        const std::string name = "Definition" + std::to_string(i);
        text += (i % 3 == 0 ? "FUNCTION " : "PROCEDURE ") + name +
                "\r\nBEGIN\r\n  IF IS WALL THEN LEFT ELSE STEP *IF\r\n  REPEAT 2 TIMES PUT "
                "*REPEAT\r\nEND\r\n";
    }
    return text;
}

struct Editor {
    explicit Editor(std::string program) {
        dialog = std::make_unique<CEditorDlg>(nullptr, keywords, resources, prompts);
        const auto spellings = ShownSpellings(keywords);
        dialog->SetKeywords(spellings[kProcedure], spellings[kFunction],
                            spellings[kBegin] + "\r\n\r\n" + spellings[kEnd] + "\r\n\r\n");
        dialog->SetProgramText(std::move(program));
        dialog->SetFileName(QStringLiteral("bench.rpr"));
        dialog->Open(0);
        dialog->show();
        QApplication::processEvents();
    }
    KeywordTable keywords = BuiltinKeywordTable();
    ResourceSource resources{kBuiltinResourceRoot};
    NoPrompts prompts;
    std::unique_ptr<CEditorDlg> dialog;
};

void RefreshUnchanged(benchmark::State& state) {
    Editor editor(Program(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        editor.dialog->RefreshList();
    }
    state.counters["entries"] = editor.dialog->List()->Model().rowCount();
}

void RefreshAfterRename(benchmark::State& state) {
    const int definitions = static_cast<int>(state.range(0));
    Editor editor(Program(definitions));
    // Alternates one name in the middle between two spellings: one entry goes, one comes.
    const std::string middle = "Definition" + std::to_string(definitions / 2 + 1) + "\r\n";
    const QString text = editor.dialog->EditorText();
    const int at = static_cast<int>(text.indexOf(QString::fromStdString(middle).trimmed() + "\n"));
    bool renamed = false;
    for (auto _ : state) {
        state.PauseTiming();
        QTextCursor cursor(editor.dialog->Editor()->document());
        cursor.setPosition(at);
        if (renamed) {
            cursor.deleteChar();
        } else {
            cursor.insertText(QStringLiteral("X"));
        }
        renamed = !renamed;
        state.ResumeTiming();
        editor.dialog->RefreshList();
    }
    state.counters["entries"] = editor.dialog->List()->Model().rowCount();
}

// The editor's own font, so the floor lays out the same glyphs.
QFont EditorLikeFont() {
    QFont font = QFontDatabase::families().contains(QStringLiteral("Courier New"))
                     ? QFont(QStringLiteral("Courier New"))
                     : QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(11);
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

// A letter, then Backspace, each with its repaint, as the learner sees them.
void TypeLoop(benchmark::State& state, QPlainTextEdit* edit) {
    edit->setFocus();
    QTextCursor caret(edit->document());
    caret.setPosition(static_cast<int>(edit->document()->characterCount() / 2));
    edit->setTextCursor(caret);
    edit->ensureCursorVisible();
    QApplication::processEvents();
    bool type = true;
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, type ? Qt::Key_A : Qt::Key_Backspace, Qt::NoModifier,
                        type ? QStringLiteral("a") : QString());
        QApplication::sendEvent(edit, &press);
        edit->viewport()->repaint();
        type = !type;
    }
    state.counters["bytes"] = static_cast<double>(edit->document()->characterCount() - 1);
}

void TypeInto(benchmark::State& state, std::string program) {
    Editor editor(std::move(program));
    TypeLoop(state, editor.dialog->Editor());
}

// The floor: the bare control of the same size with the same text and font, no colouring.
void TypeIntoBare(benchmark::State& state, const std::string& program) {
    const QSize size = Editor(std::string()).dialog->Editor()->size();
    QPlainTextEdit edit;
    edit.setLineWrapMode(QPlainTextEdit::NoWrap);
    edit.setFont(EditorLikeFont());
    edit.resize(size);
    edit.setPlainText(QString::fromUtf8(program));
    edit.show();
    QApplication::processEvents();
    TypeLoop(state, &edit);
}

}  // namespace

BENCHMARK(RefreshUnchanged)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(RefreshAfterRename)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
void TypeIntoOneMegabyte(benchmark::State& state) {
    TypeInto(state, Program(10000));
}

// The worst case of a long line: one line of 1 MB, which stays uncoloured.
std::string LineOfOneMegabyte() {
    std::string line = "PROCEDURE Long ";
    while (line.size() < 1000000) {
        line += "STEP ";
    }
    return line;
}

void TypeIntoALineOfOneMegabyte(benchmark::State& state) {
    TypeInto(state, LineOfOneMegabyte());
}

void BareTypeIntoOneMegabyte(benchmark::State& state) {
    TypeIntoBare(state, Program(10000));
}

void BareTypeIntoALineOfOneMegabyte(benchmark::State& state) {
    TypeIntoBare(state, LineOfOneMegabyte());
}

// From the program's bytes to the shown editor with its list filled and painted.
void OpenOn(benchmark::State& state) {
    const std::string program = Program(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto editor = std::make_unique<Editor>(program);
        state.PauseTiming();
        state.counters["entries"] = editor->dialog->List()->Model().rowCount();
        editor.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

// The floor: the bare control given the same text beside a list view of the sorted names,
// shown and painted.
void BareOpenOn(benchmark::State& state) {
    const int definitions = static_cast<int>(state.range(0));
    const std::string program = Program(definitions);
    const QSize size = Editor(std::string()).dialog->size();
    for (auto _ : state) {
        auto window = std::make_unique<QWidget>();
        window->resize(size);
        auto* edit = new QPlainTextEdit(window.get());
        edit->setLineWrapMode(QPlainTextEdit::NoWrap);
        edit->setFont(EditorLikeFont());
        edit->setGeometry(size.width() / 3, 0, size.width() * 2 / 3, size.height());
        edit->setPlainText(QString::fromUtf8(program));
        auto* list = new QListView(window.get());
        list->setUniformItemSizes(true);
        list->setGeometry(0, 0, size.width() / 3, size.height());
        QStringList names;
        names.reserve(definitions);
        for (int i = 0; i < definitions; ++i) {
            names.append(QStringLiteral("Definition%1").arg(i));
        }
        std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        });
        auto* model = new QStringListModel(names, window.get());
        list->setModel(model);
        window->show();
        QApplication::processEvents();
        state.PauseTiming();
        window.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

// The structure marks once typing pauses with the caret on an opening word of a 1 MB program
// that has just changed: the whole text is matched again.
void StructureMarksAfterAnEdit(benchmark::State& state) {
    const QString text = QString::fromUtf8(Program(10000));
    StructurePartner partner(ShownSpellings(BuiltinKeywordTable()), TextEncoding::Utf8);
    const int caret = static_cast<int>(text.indexOf(QStringLiteral("BEGIN"), text.size() / 2)) + 1;
    int revision = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(partner.Find(text, ++revision, caret));
    }
}

BENCHMARK(StructureMarksAfterAnEdit)->Unit(benchmark::kMillisecond);
BENCHMARK(TypeIntoOneMegabyte)->Unit(benchmark::kMillisecond);
BENCHMARK(BareTypeIntoOneMegabyte)->Unit(benchmark::kMillisecond);
BENCHMARK(TypeIntoALineOfOneMegabyte)->Unit(benchmark::kMillisecond);
BENCHMARK(BareTypeIntoALineOfOneMegabyte)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenOn)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BareOpenOn)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
