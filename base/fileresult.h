#pragma once

#include <QString>
#include <optional>

#include <utility>
#include "base/filecause.h"

// String numbers that tell why a file operation failed.
inline constexpr int kFileCannotOpenCaption =
    116;                                         // caption over the detail: not opened or created
inline constexpr int kRoomSaveFailedText = 152;  // a room that did not reach the disk
inline constexpr int kFileErrorCaption = 153;    // caption over the detail: a failed write
inline constexpr int kRoomRefusedText = 154;     // not a room file, or values out of range
inline constexpr int kRoomRefusedCaption = 155;
inline constexpr int kRoomUnfitText = 176;         // an older room: sizes or position will not do
inline constexpr int kNotRegularFileText = 231;    // a folder, pipe or device given to be read
inline constexpr int kFileTooLargeText = 232;      // larger than any real file, with "%d" MiB
inline constexpr int kNotRegularTargetText = 233;  // a pipe or device given to be written

// Why a file operation failed. `message` is the string the learner reads: 116 and 153 are
// captions over `detail`; 152, 154 and 176 are texts of their own. `detail` says what went wrong in
// words: the platform's description, or the program's own when it refused the file unopened.
struct FileError {
    int message = kFileCannotOpenCaption;
    QString detail;
    // When the system refused: why, in the learner's words before the platform's.
    FileCause cause = FileCause::Other;
};

// The outcome of a file operation: the value, or the failure.
template <typename T>
class [[nodiscard]] FileResult {
  public:
    FileResult(T value) : value_(std::move(value)) {}
    FileResult(FileError error) : error_(std::move(error)) {}

    explicit operator bool() const { return value_.has_value(); }
    T& operator*() { return *value_; }
    const T& operator*() const { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }
    // Meaningful only after a failure.
    const FileError& error() const { return error_; }

  private:
    std::optional<T> value_;
    FileError error_;
};

// The outcome of an operation that gives nothing back but success.
template <>
class [[nodiscard]] FileResult<void> {
  public:
    FileResult() = default;
    FileResult(FileError error) : failed_(true), error_(std::move(error)) {}

    explicit operator bool() const { return !failed_; }
    const FileError& error() const { return error_; }

  private:
    bool failed_ = false;
    FileError error_;
};
