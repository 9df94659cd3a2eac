/*
 * Builds a form from a starting draft, lets the user edit it, and turns the widgets back into a
 * draft when OK is pressed. The table shows a room by its source text alone, so the room data
 * lives in a parallel list with the same index as the rows, and adding or removing a case must
 * change both. Draft() reads the widgets without altering them and stops at the first fault.
 * accept() shows that fault, or passes the draft to the make hook and closes when it returns true.
 */
#include "views/taskmakerdlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/accessibletext.h"
#include "base/resources.h"
#include "check/checktexts.h"
#include "prompts/prompts.h"

namespace {

// The order is that of the header labels in the constructor, where the column count 5 is also
// written out. A new column has to be added in all three places.
enum CaseColumn : int { kRoomColumn, kWeightColumn, kHiddenColumn, kParColumn, kHintColumn };

QString Text(int id) {
    return resources().String(id);
}

// A label's text as the name of its field in a message: no mnemonic, no colon.
QString FieldName(const QString& label) {
    QString name = AccessibleText(label);
    // One trailing colon goes, so "Par:" is named "Par" in a message.
    if (name.endsWith(u':')) {
        name.chop(1);
    }
    return name;
}

// Digits only, as many as the largest limit has and one more, so a value too large is still
// typed and then refused with its range.
QLineEdit* NumberEdit(QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    // The pattern also accepts no digits, since an empty field has a meaning of its own, and no
    // minus sign. Fourteen digits fit easily in 64 bits, so a typed number can be converted and
    // then compared with its range.
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,14}")), edit));
    return edit;
}

// The inverse of ReadNumber for an absent value: nullopt becomes empty text, and empty text is
// read back as nullopt.
QString OptionalNumber(const std::optional<std::int64_t>& value) {
    return value ? QString::number(*value) : QString();
}

// A field's number; nullopt for an empty field; the message when it is no number.
std::variant<std::optional<std::int64_t>, QString> ReadNumber(const QString& text,
                                                              const QString& field,
                                                              std::int64_t low, std::int64_t high) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        // An empty field is not an error. The caller decides whether it stands for no limit or for
        // a default.
        return std::optional<std::int64_t>();
    }
    // Table cells have no validator, so this is where text such as "abc" or "1.5" is caught, as is
    // a number beyond 64 bits: toLongLong clears ok for them. Both ends of the range are allowed.
    bool ok = false;
    const qlonglong value = trimmed.toLongLong(&ok);
    if (!ok || value < low || value > high) {
        return CliString(kMakerBadNumberText, field, trimmed, QString::number(low),
                         QString::number(high));
    }
    return std::optional<std::int64_t>(value);
}

}  // namespace

// The parameters are moved into the members first, so the body has to read start_ and hooks_;
// `start` and `hooks` no longer hold their values.
CTaskMakerDlg::CTaskMakerDlg(QWidget* parent, TaskDraft start, Hooks hooks)
    : QDialog(parent), start_(std::move(start)), hooks_(std::move(hooks)) {
    setObjectName(QStringLiteral("taskMakerDialog"));
    setWindowTitle(Text(kMakerCaptionText));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // One string gives both the visible label and the accessible name, so the two cannot drift
    // apart.
    const auto addRow = [&](int label, QWidget* field) {
        field->setAccessibleName(AccessibleText(Text(label)));
        form->addRow(Text(label), field);
    };
    title_ = new QLineEdit(start_.title, this);
    addRow(kMakerTitleLabel, title_);
    command_ = new QLineEdit(start_.command, this);
    addRow(kMakerCommandLabel, command_);
    // The language is shown but not edited here, which is why Draft() copies it and the keywords
    // straight from start_. Plain text keeps a language name from being read as markup.
    auto* keywords = new QLabel(
        CliString(kMakerKeywordsText, start_.language.value_or(Text(kMakerBuiltinWordsText))),
        this);
    keywords->setTextFormat(Qt::PlainText);
    form->addRow(QString(), keywords);
    cellsOnly_ = new QCheckBox(Text(kMakerCellsOnlyLabel), this);
    cellsOnly_->setChecked(start_.compare == RoomParts::CellsOnly);
    form->addRow(QString(), cellsOnly_);
    // The range has to be set before the value: a new spin box runs from 0 to 99 and clips what it
    // is given. The box then keeps its value in range, so Draft() takes it without a check.
    climb_ = new QSpinBox(this);
    climb_->setRange(1, static_cast<int>(kHighestClimb));
    climb_->setValue(start_.climb);
    addRow(kMakerClimbLabel, climb_);
    maxSteps_ = NumberEdit(this);
    maxSteps_->setText(OptionalNumber(start_.maxSteps));
    maxSteps_->setPlaceholderText(Text(kMakerNoneText));
    addRow(kMakerMaxStepsLabel, maxSteps_);
    // Unlike the step limit and the par, this limit has a value at the start, so it has no "none"
    // placeholder. Emptying the field gives kDefaultMaxWords in Draft().
    maxWords_ = NumberEdit(this);
    maxWords_->setText(QString::number(start_.maxWords));
    addRow(kMakerMaxWordsLabel, maxWords_);
    // With the calls swapped, a limit of 2000 would be clipped to 99 before the range was widened.
    timeLimit_ = new QSpinBox(this);
    timeLimit_->setRange(1, static_cast<int>(kLongestTimeLimitMs));
    timeLimit_->setValue(start_.timeLimitMs);
    addRow(kMakerTimeLimitLabel, timeLimit_);
    par_ = NumberEdit(this);
    par_->setText(OptionalNumber(start_.par));
    par_->setPlaceholderText(Text(kMakerNoneText));
    addRow(kMakerParLabel, par_);
    layout->addLayout(form);

    cases_ = new QTableWidget(0, 5, this);
    cases_->setObjectName(QStringLiteral("taskMakerCases"));
    cases_->setAccessibleName(Text(kMakerCasesName));
    cases_->setHorizontalHeaderLabels({Text(kMakerRoomColumn), Text(kMakerWeightColumn),
                                       Text(kMakerHiddenColumn), Text(kMakerParColumn),
                                       Text(kMakerHintColumn)});
    // This call sets the mode of all columns, so the hint column's stretch has to follow it or it
    // would be overwritten.
    cases_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    cases_->horizontalHeader()->setSectionResizeMode(kHintColumn, QHeaderView::Stretch);
    cases_->setSelectionBehavior(QAbstractItemView::SelectRows);
    cases_->setSelectionMode(QAbstractItemView::SingleSelection);
    // The table's own keys edit its cells; Tab leaves it for the buttons.
    cases_->setTabKeyNavigation(false);
    layout->addWidget(new QLabel(Text(kMakerCasesName), this));
    layout->addWidget(cases_, 1);
    // The first rows go through AddRow as later ones do, which fills rooms_ along with the table.
    // Each call selects its row, so the last case ends up selected.
    for (const DraftCase& draftCase : start_.cases) {
        AddRow(draftCase);
    }

    auto* caseButtons = new QHBoxLayout;
    addCase_ = new QPushButton(Text(kMakerAddCaseText), this);
    addCase_->setObjectName(QStringLiteral("addCase"));
    removeCase_ = new QPushButton(Text(kMakerRemoveCaseText), this);
    removeCase_->setObjectName(QStringLiteral("removeCase"));
    caseButtons->addWidget(addCase_);
    caseButtons->addWidget(removeCase_);
    caseButtons->addStretch(1);
    layout->addLayout(caseButtons);
    connect(addCase_, &QPushButton::clicked, this, [this] {
        // Calling an empty std::function throws, so a dialog made without this hook ignores the
        // button.
        if (!hooks_.addCase) {
            return;
        }
        if (const std::optional<DraftCase> added = hooks_.addCase()) {
            AddRow(*added);
        }
    });
    connect(removeCase_, &QPushButton::clicked, this, [this] { RemoveSelectedCase(); });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    // This connects to the override, so OK goes through the checks before the dialog can close.
    connect(buttons, &QDialogButtonBox::accepted, this, &CTaskMakerDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(640, 520);
    title_->setFocus();
}

// Appends the case to the table and its room to rooms_ in one step, keeping entry i of rooms_ the
// room of row i. The table takes ownership of the items.
void CTaskMakerDlg::AddRow(const DraftCase& draftCase) {
    const int row = cases_->rowCount();
    cases_->insertRow(row);
    rooms_.push_back(draftCase.room);
    auto* room = new QTableWidgetItem(draftCase.source);
    // The source is fixed because editing its text would not change the room stored for the row.
    room->setFlags(room->flags() & ~Qt::ItemIsEditable);
    cases_->setItem(row, kRoomColumn, room);
    cases_->setItem(row, kWeightColumn, new QTableWidgetItem(QString::number(draftCase.weight)));
    auto* hidden = new QTableWidgetItem;
    // The cell is a check box without editable text; setting a check state is what makes the box
    // appear.
    hidden->setFlags((hidden->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
    hidden->setCheckState(draftCase.hidden ? Qt::Checked : Qt::Unchecked);
    cases_->setItem(row, kHiddenColumn, hidden);
    cases_->setItem(row, kParColumn, new QTableWidgetItem(OptionalNumber(draftCase.par)));
    cases_->setItem(row, kHintColumn, new QTableWidgetItem(draftCase.hint));
    // Selecting the new row also makes it the one that the remove button acts on.
    cases_->selectRow(row);
}

void CTaskMakerDlg::RemoveSelectedCase() {
    const int row = cases_->currentRow();
    // currentRow() is -1 when no cell is current, for instance in an empty table.
    if (row < 0 || row >= cases_->rowCount()) {
        return;
    }
    cases_->removeRow(row);
    // The same index leaves both lists. With rooms A, B, C and row 1 removed, row 1 now shows C
    // and rooms_ holds A, C; without this, Draft() would pair C's source with room B.
    rooms_.erase(rooms_.begin() + row);
}

std::variant<TaskDraft, QString> CTaskMakerDlg::Draft() const {
    TaskDraft draft;
    draft.language = start_.language;
    draft.keywords = start_.keywords;
    draft.title = title_->text().trimmed();
    draft.command = command_->text().trimmed();
    draft.compare = cellsOnly_->isChecked() ? RoomParts::CellsOnly : RoomParts::CellsAndRobik;
    draft.climb = climb_->value();
    draft.timeLimitMs = timeLimit_->value();
    // Returns an empty string on success and writes the number to `value`; on a fault it returns
    // the message and leaves `value` as it was.
    const auto number = [](const QString& text, const QString& field, std::int64_t low,
                           std::int64_t high, std::optional<std::int64_t>& value) -> QString {
        auto read = ReadNumber(text, field, low, high);
        if (QString* fault = std::get_if<QString>(&read)) {
            return *fault;
        }
        value = std::get<std::optional<std::int64_t>>(read);
        return {};
    };
    // Read into an optional first, because the draft's own field is a plain number and could not
    // tell an empty field from a typed 0.
    std::optional<std::int64_t> maxWords;
    if (QString fault = number(maxSteps_->text(), FieldName(Text(kMakerMaxStepsLabel)), 0,
                               kMostSteps, draft.maxSteps);
        !fault.isEmpty()) {
        return fault;
    }
    if (QString fault = number(maxWords_->text(), FieldName(Text(kMakerMaxWordsLabel)), 0,
                               kMostWords, maxWords);
        !fault.isEmpty()) {
        return fault;
    }
    draft.maxWords = maxWords.value_or(kDefaultMaxWords);
    if (QString fault =
            number(par_->text(), FieldName(Text(kMakerParLabel)), 0, kMostSteps, draft.par);
        !fault.isEmpty()) {
        return fault;
    }
    for (int row = 0; row < cases_->rowCount(); ++row) {
        DraftCase draftCase;
        draftCase.source = cases_->item(row, kRoomColumn)->text();
        draftCase.room = rooms_[static_cast<std::size_t>(row)];
        // Cases are counted from 1 for the user: a fault in row 0 is reported with " (Case1)"
        // after the column's name.
        const QString caseName = QStringLiteral(" (Case%1)").arg(row + 1);
        std::optional<std::int64_t> weight;
        if (QString fault = number(cases_->item(row, kWeightColumn)->text(),
                                   Text(kMakerWeightColumn) + caseName, 0, kHighestWeight, weight);
            !fault.isEmpty()) {
            return fault;
        }
        // An empty weight counts as 1, while a typed 0 stays 0. The cast comes after the check
        // against kHighestWeight.
        draftCase.weight = static_cast<int>(weight.value_or(1));
        draftCase.hidden = cases_->item(row, kHiddenColumn)->checkState() == Qt::Checked;
        if (QString fault = number(cases_->item(row, kParColumn)->text(),
                                   Text(kMakerParColumn) + caseName, 0, kMostSteps, draftCase.par);
            !fault.isEmpty()) {
            return fault;
        }
        draftCase.hint = cases_->item(row, kHintColumn)->text().trimmed();
        draft.cases.push_back(std::move(draftCase));
    }
    // The draft as a whole is checked last, once each number in it has been read and is in range.
    if (std::optional<QString> fault = DraftFault(draft)) {
        return *fault;
    }
    return draft;
}

// Overrides QDialog's slot so that a fault in the fields or a failed make leaves the dialog open
// with its contents. The base version, which closes it, is called in the success branch alone.
void CTaskMakerDlg::accept() {
    std::variant<TaskDraft, QString> draft = Draft();
    if (const QString* fault = std::get_if<QString>(&draft)) {
        prompts().Message(this, *fault, Text(kMakerCaptionText), Prompts::Icon::Warning,
                          Prompts::Buttons::Ok);
        return;
    }
    // Without a make hook nothing can be written, so the dialog stays open then too.
    if (hooks_.make && hooks_.make(std::get<TaskDraft>(draft))) {
        QDialog::accept();
    }
}
