#pragma once

#include <string>

#include "check/taskfile.h"
#include "cli/classrun.h"

// The reports of a class check, in the current resources' words. Each one holds the same
// results: one row (or test suite) per program, one column (or test case) per case, the score.

// The word of the table's cell: passed, the room differs, run error CODE at LINE:COL, stopped at
// the step or the time limit, file error.
QString OutcomeText(const CaseResult& result);

// The title, the aligned table, a line of how many programs were checked and how many entries
// were skipped for which reason, and with details the lines of each failed case under its
// program and case and the entries skipped. A control character (a line end in a file's name)
// is written as an escape such as \n, so that it never splits a row.
std::string TableText(const Task& task, const ClassResults& results, bool details);

// One line a program: its name, the word of each case, the weights passed and the whole weight.
std::string CsvText(const Task& task, const ClassResults& results);

// JUnit XML: one <testsuite> per program named after its file, one <testcase> per case named
// after its section; a failed case holds a <failure> (an unreadable program an <error>) with the
// table's word as its message and the details as its text.
std::string JUnitText(const Task& task, const ClassResults& results);
