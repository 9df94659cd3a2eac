#pragma once

#include "prompts/prompts.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

// Answers every prompt from a script and records what was asked. An unscripted prompt fails the
// test with its text and is answered as if cancelled; a modal dialog is handed to `dialog`,
// which fills it in and returns its result instead of running it.
class ScriptedPrompts final : public Prompts {
  public:
    struct MessageCall {
        QString text;
        QString caption;
        Icon icon;
        Buttons buttons;
    };
    struct FileCall {
        bool save;
        FileDialog options;
    };

    std::deque<Answer> answers;
    std::deque<std::optional<QString>> files;  // nullopt: the dialog is cancelled
    std::vector<MessageCall> messages;
    std::vector<FileCall> fileDialogs;
    std::function<int(QDialog&)> dialog;

    Answer Message(QWidget*, const QString& text, const QString& caption, Icon icon,
                   Buttons buttons) override {
        messages.push_back({text, caption, icon, buttons});
        if (buttons == Buttons::Ok) {
            return Answer::Ok;
        }
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected question: " << text.toStdString();
            return Answer::Cancel;
        }
        const Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::optional<QString> OpenFile(QWidget*, const FileDialog& options) override {
        return NextFile(false, options);
    }

    std::optional<QString> SaveFile(QWidget*, const FileDialog& options) override {
        return NextFile(true, options);
    }

    std::optional<std::uint32_t> ChooseColor(QWidget*, std::uint32_t) override {
        ADD_FAILURE() << "unexpected colour chooser";
        return std::nullopt;
    }

    int ExecDialog(QDialog& shown) override {
        if (!dialog) {
            ADD_FAILURE() << "unexpected dialog: " << shown.windowTitle().toStdString();
            return QDialog::Rejected;
        }
        return dialog(shown);
    }

  private:
    std::optional<QString> NextFile(bool save, const FileDialog& options) {
        fileDialogs.push_back({save, options});
        if (files.empty()) {
            ADD_FAILURE() << "unexpected file dialog: " << options.filter.toStdString();
            return std::nullopt;
        }
        // Copied out as a plain string: GCC takes a copied optional<QString> for uninitialised.
        const bool cancelled = !files.front().has_value();
        const QString file = cancelled ? QString() : *files.front();
        files.pop_front();
        return cancelled ? std::nullopt : std::optional<QString>(file);
    }
};
