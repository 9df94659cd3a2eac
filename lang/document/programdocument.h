#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "base/fileresult.h"

// The one program of the main window: its text as bytes, the file it belongs to and whether it
// was changed. The bytes are never converted, so a file loads and saves back unchanged.
class ProgramDocument {
  public:
    // 0 new and unchanged, 1 new and changed, 2 belongs to a file and changed, 3 belongs to a
    // file and unchanged.
    enum State { kNew = 0, kNewChanged = 1, kFileChanged = 2, kFileUnchanged = 3 };

    // newDocumentName is the name a new document gets ("Új program.rpr").
    explicit ProgramDocument(QString newDocumentName);

    const std::string& Text() const { return text_; }
    const QString& FilePath() const { return filePath_; }
    const QString& DocumentName() const { return documentName_; }
    int documentState() const { return documentState_; }

    // The questions before losing the program ask only in states 1 and 2.
    bool IsChanged() const;
    // States 0 and 1 have no file yet: saving them asks for a name.
    bool HasFile() const;

    // Empties the text and the file path and makes the document new (state 0).
    void Reset();

    // Appends the file's bytes as they are; on success the document belongs to that file
    // (state 3). On failure nothing changes.
    FileResult<void> LoadProgramFile(const QString& path, const QString& name);

    // Like LoadProgramFile, but a non-empty text is first separated from the file by an empty line.
    FileResult<void> AppendProgramFile(const QString& path, const QString& name);

    // Writes the text to the document's own file; on success state 3, on failure unchanged.
    FileResult<void> Save();

    // Writes the text to path; on success the document belongs to it (state 3), on failure
    // nothing changes.
    FileResult<void> SaveAs(const QString& path, const QString& name);

    // The program editor was closed with OK: its text replaces the program. A new document
    // counts as changed even without an edit; a file's document only when the editor changed it.
    void AcceptEdit(std::string text, bool modified);

    // A converted project program joins a new document, which stays new (state 0).
    void AppendImportedText(std::string_view bytes);

  private:
    FileResult<void> ReadAndAppend(const QString& path, const QString& name,
                                   std::string_view separator);
    FileResult<void> WriteTo(const QString& path);

    QString newDocumentName_;
    std::string text_;
    QString filePath_;
    QString documentName_;
    int documentState_ = kNew;
};
