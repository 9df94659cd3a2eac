#include "programdocument.h"

#include "base/filereader.h"
#include "base/filewriter.h"

#include <utility>

namespace {

// The join between a program and a file appended to it: one empty line.
constexpr std::string_view kAppendSeparator = "\r\n\r\n";

}  // namespace

ProgramDocument::ProgramDocument(QString newDocumentName)
    : newDocumentName_(std::move(newDocumentName)), documentName_(newDocumentName_) {}

bool ProgramDocument::IsChanged() const {
    return documentState_ == kNewChanged || documentState_ == kFileChanged;
}

bool ProgramDocument::HasFile() const {
    return documentState_ == kFileChanged || documentState_ == kFileUnchanged;
}

void ProgramDocument::Reset() {
    text_.clear();
    filePath_.clear();
    documentName_ = newDocumentName_;
    documentState_ = kNew;
}

FileResult<void> ProgramDocument::LoadProgramFile(const QString& path, const QString& name) {
    return ReadAndAppend(path, name, {});
}

FileResult<void> ProgramDocument::AppendProgramFile(const QString& path, const QString& name) {
    return ReadAndAppend(path, name, text_.empty() ? std::string_view{} : kAppendSeparator);
}

FileResult<void> ProgramDocument::ReadAndAppend(const QString& path, const QString& name,
                                                std::string_view separator) {
    // The whole file is read before the text is touched, so a failed read leaves no half program.
    const FileResult<std::string> bytes = ReadFileBytes(path);
    if (!bytes) {
        return bytes.error();
    }
    text_.reserve(text_.size() + separator.size() + bytes->size());
    text_.append(separator);
    text_.append(*bytes);
    filePath_ = path;
    documentName_ = name;
    documentState_ = kFileUnchanged;
    return {};
}

FileResult<void> ProgramDocument::Save() {
    FileResult<void> result = WriteTo(filePath_);
    if (result) {
        documentState_ = kFileUnchanged;
    }
    return result;
}

FileResult<void> ProgramDocument::SaveAs(const QString& path, const QString& name) {
    FileResult<void> result = WriteTo(path);
    if (result) {
        filePath_ = path;
        documentName_ = name;
        documentState_ = kFileUnchanged;
    }
    return result;
}

FileResult<void> ProgramDocument::WriteTo(const QString& path) {
    return WriteFileBytes(path, text_);
}

void ProgramDocument::AcceptEdit(std::string text, bool modified) {
    text_ = std::move(text);
    if (documentState_ == kNew) {
        documentState_ = kNewChanged;
    } else if (documentState_ == kFileUnchanged && modified) {
        documentState_ = kFileChanged;
    }
}

void ProgramDocument::AppendImportedText(std::string_view bytes) {
    text_.append(bytes);
}
