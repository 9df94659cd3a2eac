/*
 * Holds one program's bytes together with its file, name and change state, and moves them between
 * memory and disk. Loading and appending share ReadAndAppend, which reads the file, brings its
 * bytes into the text's encoding and joins them on; both ways of saving share WriteTo. Path, name
 * and state change after the disk step has succeeded, so a failure leaves the document describing
 * what it described before.
 */
#include "programdocument.h"

#include "base/filereader.h"
#include "base/filewriter.h"
#include "base/textcodec.h"

#include <utility>

namespace {

// The join between a program and a file appended to it: one empty line.
constexpr std::string_view kAppendSeparator = "\r\n\r\n";

// A program text has one encoding; appended bytes in the other one are brought into it.
std::string InEncodingOf(const std::string& program, const std::string& added) {
    // ASCII bytes mean the same in UTF-8 and Windows-1250, so when either side is plain ASCII the
    // joined text already has one encoding and the added bytes stay as they are.
    if (IsAscii(program) || IsAscii(added)) {
        return added;
    }
    const TextEncoding wanted =
        IsValidUtf8(program) ? TextEncoding::Utf8 : TextEncoding::Windows1250;
    const TextEncoding found = IsValidUtf8(added) ? TextEncoding::Utf8 : TextEncoding::Windows1250;
    if (wanted == found) {
        return added;
    }
    // A byte-order mark has no place inside a Windows-1250 text.
    const std::size_t mark = found == TextEncoding::Utf8 ? ByteOrderMarkLength(added) : 0;
    return EncodeAs(DecodeAs(std::string_view(added).substr(mark), found), wanted);
}

}  // namespace

// documentName_ copies the member, since the parameter has been moved from by then; this relies on
// newDocumentName_ being declared first in the class.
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
    const std::string added = InEncodingOf(text_, *bytes);
    // The growth happens before the first append, so running out of memory here leaves the text
    // whole rather than ending in a lone separator.
    text_.reserve(text_.size() + separator.size() + added.size());
    text_.append(separator);
    text_.append(added);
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
    // The two changed states fall through untouched: a file's document with unsaved edits stays
    // changed even when this edit reports modified as false.
    if (documentState_ == kNew) {
        documentState_ = kNewChanged;
    } else if (documentState_ == kFileUnchanged && modified) {
        documentState_ = kFileChanged;
    }
}

void ProgramDocument::AppendImportedText(std::string_view bytes) {
    text_.append(bytes);
}
