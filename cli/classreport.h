#pragma once

#include <memory>
#include <string>
#include <vector>

#include "check/taskfile.h"
#include "cli/classrun.h"

// The reports of a class check, in the current resources' words. Each one holds the same
// results: one row (or test suite) per program, one column (or test case) per case, the score.

// The word of the table's cell: passed, the room differs, run error CODE at LINE:COL, stopped at
// the step or the time limit, file error.
QString OutcomeText(const CaseResult& result);

// The word of the table's cell, with a star when the case passed within its par.
QString TableCellText(const TaskCase& taskCase, const CaseResult& result);

// A cell of the table: its UTF-8 text, escaped to one line, and its width in the UTF-16 units
// the columns count.
struct TableCell {
    std::string text;
    qsizetype width = 0;
};

// One program's part of the table, made apart from the others' (a class check makes it on the
// thread that ran the program's last case): its row, and with details the lines of its failed
// cases and its row of what each case used.
struct ProgramTable {
    std::vector<TableCell> row;
    std::string failures;
    std::vector<TableCell> efficiency;
};

// What every program's part of the table is made of, made once for a check and then only read,
// from any thread: the cells of the outcomes' words, of the cases' names, of the efficiency cells.
class TableParts {
  public:
    TableParts(const Task& task, bool details);
    ProgramTable Of(const ClassProgram& program, const std::vector<CaseResult>& results) const;
    // The whole text TableText gives, from the part of each program of `results`, in order.
    std::string Text(const ClassResults& results, std::vector<ProgramTable> parts,
                     bool summary) const;

  private:
    struct Words;
    const Task& task_;
    bool details_;
    std::shared_ptr<const Words> words_;
};

// The title, the aligned table, a line of how many programs were checked and how many entries
// were skipped for which reason, with the summary its table of cases, and with details the lines
// of each failed case under its program and case, what each case used, and the entries skipped.
// A control character (a line end in a file's name) is written as an escape such as \n, so
// that it never splits a row.
std::string TableText(const Task& task, const ClassResults& results, bool details,
                      bool summary = false);

// For each case: how many programs passed it, and the most common kind of failure (a run error
// counted by its code) with its count; of kinds as common, the first in the table's order of
// outcomes.
std::string SummaryText(const Task& task, const ClassResults& results);

struct CsvOptions {
    char separator = ',';
    bool byteOrderMark = false;  // for spreadsheets that read UTF-8 only after one
};

// A text that would start a formula in a spreadsheet (=, +, -, @, a tab or a carriage return
// first) with a ' before it, so that a file name can never be run as one.
QString NeutralisedCsvText(const QString& text);

// One line a program: its name, the word of each case, the weights passed and the whole weight;
// then the operations and words of each case, and of each case with a par a star where it was
// kept. Names from outside are neutralised.
std::string CsvText(const Task& task, const ClassResults& results, const CsvOptions& options = {});

// JUnit XML: one <testsuite> per program named after its file, with its score, total and the
// weight of each case as properties; one <testcase> per case named after its section, with the
// operations and words it used (and its par) as properties. A run error or an unreadable
// program is an <error>, any other failed case a <failure>, with the table's word as its
// message and the details as its text.
std::string JUnitText(const Task& task, const ClassResults& results);
