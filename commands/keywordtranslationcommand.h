#pragma once

#include <QString>
#include <functional>

#include "lang/document/programdocument.h"
#include "lang/keywords.h"

class CommandRouter;
class QWidget;

// Program, translate the keywords: the program's keywords rewritten from the spellings in force
// into those of a language file the learner chooses; every other byte stays.
class KeywordTranslationCommand {
  public:
    struct Parts {
        QWidget* window;
        ProgramDocument& document;
        // The spellings in force.
        std::function<const KeywordTable&()> keywords;
        // Where the file dialog opens: the folder of the language files.
        std::function<QString()> languageFolder;
    };

    explicit KeywordTranslationCommand(Parts parts) : parts_(std::move(parts)) {}

    void Register(CommandRouter& router);

    // Asks for the target language file, then translates or says why it does not.
    void OnTranslate();

  private:
    Parts parts_;
};
