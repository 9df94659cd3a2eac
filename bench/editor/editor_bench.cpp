// The program editor's speed on the offscreen platform: RefreshList over programs of 100, 1,000
// and 10,000 definitions (the last about 1 MB), once with nothing changed and once after one
// definition was renamed, and one typed character in a 1 MB program with its colouring on.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTextCursor>
#include <memory>
#include <string>

#include "base/resources.h"
#include "editor/commandlistbox.h"
#include "editor/editordlg.h"
#include "editor/programedit.h"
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

void TypeInto(benchmark::State& state, std::string program) {
    Editor editor(std::move(program));
    CProgramEdit* edit = editor.dialog->Editor();
    edit->setFocus();
    QTextCursor caret(edit->document());
    caret.setPosition(static_cast<int>(edit->document()->characterCount() / 2));
    edit->setTextCursor(caret);
    edit->ensureCursorVisible();
    QApplication::processEvents();
    bool type = true;
    for (auto _ : state) {
        // A letter, then Backspace, each with its repaint, as the learner sees them.
        QKeyEvent press(QEvent::KeyPress, type ? Qt::Key_A : Qt::Key_Backspace, Qt::NoModifier,
                        type ? QStringLiteral("a") : QString());
        QApplication::sendEvent(edit, &press);
        edit->viewport()->repaint();
        type = !type;
    }
    state.counters["bytes"] = static_cast<double>(editor.dialog->EditorText().size());
}

}  // namespace

BENCHMARK(RefreshUnchanged)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(RefreshAfterRename)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
void TypeIntoOneMegabyte(benchmark::State& state) {
    TypeInto(state, Program(10000));
}

// The worst case of a long line: one line of 1 MB, which stays uncoloured.
void TypeIntoALineOfOneMegabyte(benchmark::State& state) {
    std::string line = "PROCEDURE Long ";
    while (line.size() < 1000000) {
        line += "STEP ";
    }
    TypeInto(state, line);
}

BENCHMARK(TypeIntoOneMegabyte)->Unit(benchmark::kMillisecond);
BENCHMARK(TypeIntoALineOfOneMegabyte)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
