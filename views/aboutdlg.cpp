/*
 * Builds the About box from resource texts, three strings handed in by the caller and three it
 * finds for itself. All six are settled in the initializer list, and the constructor body then
 * only lays them out: banner, a form of captions and values, the licence text and an OK button.
 * The interpreter's version comes from a short-lived interpreter, read through the
 * ComponentVersion template.
 */
#include "views/aboutdlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSysInfo>
#include <QVBoxLayout>

#include "base/resources.h"
#include "lang/interpreter.h"

namespace {
constexpr int kDialog = 100;
constexpr int kBanner = 154;
constexpr int kLicenceText = 470;  // the free-software licence the program is shared under
}  // namespace

QString CAboutDlg::InterpreterVersion() {
    // A temporary interpreter only to ask for its version; it is gone before the box shows.
    const CInterpreter interpreter(keywordTable());
    // Joins texts 3 and 4 of GetInfo, so the interpreter needs no method of its own for a version
    // string.
    return ComponentVersion(interpreter);
}

QString CAboutDlg::PlatformText() {
    return QSysInfo::prettyProductName() + QStringLiteral(", ") +
           QSysInfo::currentCpuArchitecture();
}

CAboutDlg::CAboutDlg(QWidget* parent, const QString& graphicsVersion, const QString& programText,
                     const QString& dateText)
    : QDialog(parent),
      graphicsVersion_(graphicsVersion),
      interpreterVersion_(InterpreterVersion()),
      platform_(PlatformText()),
      program_(programText),
      credit_(resources().DialogText(kDialog, 1025)),
      date_(dateText) {
    const ResourceSource& res = resources();
    setWindowTitle(res.DialogText(kDialog, 0));
    setObjectName(QStringLiteral("aboutDialog"));

    auto* layout = new QVBoxLayout(this);
    const QImage banner = res.Bitmap(kBanner);
    // Without a banner image the row is left out, so no empty label takes up space above the form.
    if (!banner.isNull()) {
        auto* picture = new QLabel(this);
        picture->setPixmap(QPixmap::fromImage(banner));
        picture->setAlignment(Qt::AlignCenter);
        layout->addWidget(picture);
    }
    auto* form = new QFormLayout;
    // The negative id picks the caption and the positive one only names the value's label:
    // addField(-1, 1027, program_) shows caption -1 beside a label called "field1027".
    auto addField = [&](int label, int id, const QString& text) {
        auto* field = new QLabel(text, this);
        field->setObjectName(QStringLiteral("field%1").arg(id));
        // Lets the user copy a version out of the box with the mouse.
        field->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(res.DialogText(kDialog, label), field);
    };
    addField(-1, 1027, program_);
    addField(-2, 1026, platform_);
    addField(-3, 1025, credit_);
    addField(-4, 1023, interpreterVersion_);
    addField(-5, 1024, graphicsVersion_);
    addField(-6, 1028, date_);
    layout->addLayout(form);
    auto* licence = new QLabel(res.String(kLicenceText), this);
    licence->setObjectName(QStringLiteral("licence"));
    licence->setWordWrap(true);
    licence->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(licence);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(res.DialogText(kDialog, 1), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(buttons);
}
