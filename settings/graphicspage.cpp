/*
 * Builds the settings page for room sizes and colours and moves values between its widgets and the
 * application settings. Open fills the widgets, and Store writes them back once IsValid has
 * accepted the sizes. Swatch changes go to the preview at once but reach the settings only through
 * Store. The two colour buttons work the other way round: they change the settings first and then
 * reload the swatches from them.
 */
#include "settings/graphicspage.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/accessibletext.h"
#include "base/appsettings.h"
#include "base/resources.h"
#include "prompts/prompts.h"
#include "settings/colorswatch.h"
#include "settings/highcontrast.h"
#include "settings/numberedit.h"
#include "settings/roompreview.h"
#include "world/roomdata.h"

namespace {

constexpr int kNotAnIntegerText = 240;
constexpr int kOutOfRangeText = 241;
// The program's own caption (the main window's) heads the refusals, as the platform's would.
constexpr int kProgramCaptionDialog = 102;
// Robik's column of swatches starts with his lines.
constexpr int kFirstRobikSwatch = 6;

}  // namespace

CGraphicsPage::CGraphicsPage(QWidget* parent) : SettingsPage(parent) {
    const ResourceSource& res = resources();
    setObjectName(QStringLiteral("graphicsPage"));

    auto* sizesBox = new QGroupBox(res.DialogText(kDialog, -1), this);
    auto* sizesGrid = new QGridLayout(sizesBox);
    for (int row = 0; row < static_cast<int>(sizes_.size()); ++row) {
        SizeField& field = sizes_[row];
        field.edit = new NumberEdit(kMinimumSize, kMaximumSize, sizesBox);
        field.edit->setObjectName(QString::number(field.control));
        auto* label = new QLabel(res.DialogText(kDialog, field.label), sizesBox);
        // The buddy is the inner line edit, so the label's shortcut puts the cursor where the
        // number is typed.
        label->setBuddy(field.edit->Edit());
        // The label is not the edit's sibling, so a screen reader would not find it by itself.
        field.edit->Edit()->setAccessibleName(AccessibleText(label->text()));
        sizesGrid->addWidget(label, row, 0);
        sizesGrid->addWidget(field.edit, row, 1);
    }
    // An empty third column takes the spare width and keeps the labels next to their edits.
    sizesGrid->setColumnStretch(2, 1);

    preview_ = new RoomPreview(this);
    preview_->setObjectName(QStringLiteral("preview"));

    auto* colorsBox = new QGroupBox(res.DialogText(kDialog, -6), this);
    // The room's colours and Robik's stand in a column each, read and reached by Tab one column
    // after the other.
    auto* colorColumns = new QHBoxLayout(colorsBox);
    auto* roomColumn = new QGridLayout;
    auto* robikColumn = new QGridLayout;
    colorColumns->addLayout(roomColumn, 1);
    colorColumns->addSpacing(16);
    colorColumns->addLayout(robikColumn, 1);
    for (int i = 0; i < kSwatchCount; ++i) {
        const SwatchEntry& entry = kSwatches[i];
        auto* swatch = new CColorSwatch(colorsBox);
        swatch->setObjectName(QString::number(entry.control));
        auto* label = new QLabel(res.DialogText(kDialog, entry.label), colorsBox);
        label->setBuddy(swatch);
        // The position in kSwatches decides the column: entry 5 is row 5 of the room's column,
        // entry 6 is row 0 of Robik's. Reordering that table moves swatches between columns.
        const bool robik = i >= kFirstRobikSwatch;
        QGridLayout* column = robik ? robikColumn : roomColumn;
        const int row = robik ? i - kFirstRobikSwatch : i;
        column->addWidget(label, row, 0);
        column->addWidget(swatch, row, 1);
        // Keeps the order of kSwatches, which Colors and LoadSwatches rely on when they match
        // colours to swatches by index.
        swatches_[i] = swatch;
        // Any change sends the full set of colours to the preview. Colors reads every swatch, so
        // no colour may change before this loop has filled swatches_.
        connect(swatch, &CColorSwatch::colorChanged, this,
                [this] { preview_->SetColors(Colors()); });
    }
    for (QGridLayout* column : {roomColumn, robikColumn}) {
        column->setColumnStretch(1, 1);
        // The shorter column keeps the rows of the longer one.
        column->setRowStretch(kSwatchCount - kFirstRobikSwatch, 1);
    }

    defaults_ = new QPushButton(res.DialogText(kDialog, 1000), this);
    defaults_->setObjectName(QStringLiteral("1000"));
    // Push buttons in a dialog are auto-default in Qt; without this, Enter could press this button
    // instead of the dialog's default one.
    defaults_->setAutoDefault(false);
    connect(defaults_, &QPushButton::clicked, this, [this] { SetDefaultColors(); });
    highContrast_ = new QPushButton(res.String(kHighContrastText), this);
    highContrast_->setObjectName(QStringLiteral("highContrast"));
    highContrast_->setAutoDefault(false);
    connect(highContrast_, &QPushButton::clicked, this, [this] { SetHighContrastColors(); });

    auto* top = new QHBoxLayout;
    top->addWidget(sizesBox, 1);
    // No stretch and centred, so the sizes box takes the extra width instead of the preview.
    top->addWidget(preview_, 0, Qt::AlignCenter);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(highContrast_);
    buttons->addWidget(defaults_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(colorsBox);
    layout->addLayout(buttons);
    layout->addStretch();

    // The tab order follows the page: the sizes, the room's colours, Robik's, then the button.
    QWidget* previous = sizes_.front().edit->Edit();
    // Each call links just one pair, so previous carries the end of the chain from the sizes
    // through the swatches to the buttons.
    for (std::size_t i = 1; i < sizes_.size(); ++i) {
        setTabOrder(previous, sizes_[i].edit->Edit());
        previous = sizes_[i].edit->Edit();
    }
    for (CColorSwatch* swatch : swatches_) {
        setTabOrder(previous, swatch);
        previous = swatch;
    }
    setTabOrder(previous, highContrast_);
    setTabOrder(highContrast_, defaults_);
}

NumberEdit* CGraphicsPage::SizeEdit(int control) const {
    for (const SizeField& field : sizes_) {
        if (field.control == control) {
            return field.edit;
        }
    }
    // Open and Store use the result without a check, so the control numbers they name must stay in
    // sizes_.
    return nullptr;
}

CColorSwatch* CGraphicsPage::Swatch(int control) const {
    const int position = SwatchPosition(control);
    // A control that belongs to no swatch has a negative position and gives null.
    return position < 0 ? nullptr : swatches_[position];
}

void CGraphicsPage::Open() {
    const AppSettings& settings = appSettings();
    SizeEdit(1033)->SetValue(settings.MaxX);
    SizeEdit(1034)->SetValue(settings.MaxY);
    // The stored height includes kRoomHeadroom and the stored jump is one more than the number
    // shown: a stored MaxJump of 3 appears as 2. Store reverses both, so the two methods must
    // change together.
    SizeEdit(1037)->SetValue(settings.MaxZ - kRoomHeadroom);
    SizeEdit(1039)->SetValue(settings.MaxJump - 1);
    LoadSwatches();
}

void CGraphicsPage::LoadSwatches() {
    const SwatchColors colors = SwatchColorsOf(appSettings());
    for (int i = 0; i < kSwatchCount; ++i) {
        // Each swatch that really changes signals the preview, which may briefly receive a mixture
        // of old and new colours.
        swatches_[i]->SetColor(colors[i]);
    }
    // Needed even after the loop: swatches that already had these colours emit nothing, and the
    // preview would not be set.
    preview_->SetColors(colors);
}

SwatchColors CGraphicsPage::Colors() const {
    SwatchColors colors{};
    for (int i = 0; i < kSwatchCount; ++i) {
        colors[i] = swatches_[i]->Color();
    }
    return colors;
}

// Writes the pens and brushes straight into the application settings, without waiting for Store.
// LoadSwatches then reads them back, replacing any swatch choices not yet stored.
void CGraphicsPage::SetHighContrastColors() {
    AppSettings& settings = appSettings();
    settings.pens = HighContrastPens();
    settings.brushes = HighContrastBrushes();
    LoadSwatches();
    update();
}

// Follows the same path as SetHighContrastColors, with the default pens and brushes; the sizes are
// left alone.
void CGraphicsPage::SetDefaultColors() {
    AppSettings& settings = appSettings();
    settings.pens = AppSettings::DefaultPens();
    settings.brushes = AppSettings::DefaultBrushes();
    LoadSwatches();
    update();
}

const CGraphicsPage::SizeField* CGraphicsPage::FirstInvalid() const {
    for (const SizeField& field : sizes_) {
        const std::optional<int> value = field.edit->Value();
        // An edit without a value holds no integer. Both limits themselves are accepted, and the
        // first bad field in the order of sizes_ is the one reported.
        if (!value || *value < kMinimumSize || *value > kMaximumSize) {
            return &field;
        }
    }
    return nullptr;
}

bool CGraphicsPage::IsValid() const {
    return FirstInvalid() == nullptr;
}

void CGraphicsPage::ReportInvalid() {
    const SizeField* field = FirstInvalid();
    if (field == nullptr) {
        return;
    }
    const ResourceSource& res = resources();
    // The field is known to be invalid, so having a value means it is out of range; that text
    // receives the lowest and highest size. Otherwise the text about a missing integer is used.
    const QString text = field->edit->Value() ? res.String(kOutOfRangeText)
                                                    .arg(QString::number(kMinimumSize),
                                                         QString::number(kMaximumSize))
                                              : res.String(kNotAnIntegerText);
    prompts().Message(this, text, res.DialogText(kProgramCaptionDialog, 0), Prompts::Icon::Warning,
                      Prompts::Buttons::Ok);
    QLineEdit* edit = field->edit->Edit();
    edit->setFocus(Qt::OtherFocusReason);
    // With everything selected, typing replaces the refused entry.
    edit->selectAll();
}

void CGraphicsPage::Store() {
    AppSettings& settings = appSettings();
    // The values are dereferenced unchecked, so IsValid must have returned true with the edits
    // unchanged since.
    settings.MaxX = *SizeEdit(1033)->Value();
    settings.MaxY = *SizeEdit(1034)->Value();
    settings.MaxZ = *SizeEdit(1037)->Value() + kRoomHeadroom;
    settings.MaxJump = *SizeEdit(1039)->Value() + 1;
    StoreSwatchColors(Colors(), settings);
}
