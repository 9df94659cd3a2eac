#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "prompts/prompts.h"
#include "run/runclock.h"
#include "tests/eventloop.h"

// What the scripted prompts saw and how they answer.
struct PromptScript {
    struct Shown {
        QString text;
        QString caption;
        Prompts::Icon icon;
        Prompts::Buttons buttons;
    };
    std::vector<Shown> messages;
    std::deque<Prompts::Answer> answers;  // for questions; Ok when empty
    std::deque<QString> files;            // open and save dialogs; an empty name or none is Cancel
    std::vector<Prompts::FileDialog> fileDialogs;
    // The colour chooser's answers in turn; nullopt, or none left, is Cancel.
    std::deque<std::optional<std::uint32_t>> colors;
    std::vector<std::uint32_t> colorsOffered;  // the colour each chooser opened with
    // Each of our modal dialogs goes here instead of running; Rejected when unset.
    std::function<int(QDialog&)> dialog;
    int dialogsRun = 0;
};

class ScriptedPrompts final : public Prompts {
  public:
    explicit ScriptedPrompts(PromptScript& script) : script_(script) {}

    Answer Message(QWidget*, const QString& text, const QString& caption, Icon icon,
                   Buttons buttons) override {
        script_.messages.push_back({text, caption, icon, buttons});
        if (script_.answers.empty()) {
            return buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
        }
        const Answer answer = script_.answers.front();
        script_.answers.pop_front();
        return answer;
    }
    std::optional<QString> OpenFile(QWidget*, const FileDialog& options) override {
        return NextFile(options);
    }
    std::optional<QString> SaveFile(QWidget*, const FileDialog& options) override {
        return NextFile(options);
    }
    std::optional<std::uint32_t> ChooseColor(QWidget*, std::uint32_t initial) override {
        script_.colorsOffered.push_back(initial);
        if (script_.colors.empty()) {
            return std::nullopt;
        }
        const std::optional<std::uint32_t> color = script_.colors.front();
        script_.colors.pop_front();
        return color;
    }
    int ExecDialog(QDialog& dialog) override {
        ++script_.dialogsRun;
        return script_.dialog ? script_.dialog(dialog) : QDialog::Rejected;
    }

  private:
    std::optional<QString> NextFile(const FileDialog& options) {
        script_.fileDialogs.push_back(options);
        if (script_.files.empty()) {
            return std::nullopt;
        }
        const QString file = script_.files.front();
        script_.files.pop_front();
        if (file.isEmpty()) {
            return std::nullopt;
        }
        return file;
    }

    PromptScript& script_;
};

// Counts the run delays instead of waiting; onSleep runs on the window's thread at each one.
class CountingClock final : public RunClock {
  public:
    explicit CountingClock(std::vector<int>& sleeps, std::function<void(int)> onSleep = {})
        : sleeps_(sleeps), onSleep_(std::move(onSleep)) {}
    void Sleep(int ms) override {
        sleeps_.push_back(ms);
        if (onSleep_) {
            onSleep_(static_cast<int>(sleeps_.size()));
        }
    }

  private:
    std::vector<int>& sleeps_;
    std::function<void(int)> onSleep_;
};
