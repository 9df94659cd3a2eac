#pragma once

#include <QString>

#include "base/fileresult.h"

// The words of a file error as the learner reads them, from the numbered texts; kept apart from
// the result type, which the file reader under the resources returns.

// The detail: the cause's text with the platform's words after it, or the detail alone.
QString FileErrorDetail(const FileError& error);

// The text and the caption of the message box that reports a failure.
QString FileErrorText(const FileError& error);
QString FileErrorCaption(const FileError& error);
