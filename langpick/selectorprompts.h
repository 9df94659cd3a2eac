#pragma once

#include <QString>
#include <functional>
#include <optional>

class QDialog;
class QWidget;

// The selector's message boxes and its about box go through here, so tests answer them.
class SelectorPrompts {
  public:
    enum class Answer { Retry, Cancel };

    virtual ~SelectorPrompts() = default;

    virtual Answer RetryOrCancel(QWidget* parent, const QString& text, const QString& caption) = 0;
    virtual void ShowError(QWidget* parent, const QString& text, const QString& caption) = 0;
    virtual int ExecDialog(QDialog& dialog) = 0;
};

// The real message boxes.
class DialogSelectorPrompts final : public SelectorPrompts {
  public:
    Answer RetryOrCancel(QWidget* parent, const QString& text, const QString& caption) override;
    void ShowError(QWidget* parent, const QString& text, const QString& caption) override;
    int ExecDialog(QDialog& dialog) override;
};

// Starts a program without waiting for it: nullopt once it runs, else the reason it did not.
using ProgramStarter = std::function<std::optional<QString>(const QString& program)>;

std::optional<QString> StartDetached(const QString& program);
