#include "mainapp.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTimer>

#include "base/appsettings.h"
#include "base/desktopregistration.h"
#include "base/fileresult.h"
#include "base/resources.h"
#include "base/settingsstore.h"
#include "prompts/prompts.h"
#include "prompts/qttexts.h"
#include "window/maindlg.h"

CMainApp::CMainApp(QString programPath, QString settingsFile)
    : programPath_(std::move(programPath)), settingsFile_(std::move(settingsFile)) {}

CMainApp::~CMainApp() = default;

namespace {
constexpr int kProgramIcon = 145;
constexpr int kProgramFileIcon = 146;
constexpr int kRoomFileIcon = 155;
// The descriptions of the two document types.
constexpr int kProgramTypeText = 150;
constexpr int kRoomTypeText = 151;

QByteArray BuiltinIconBytes(int id) {
    QFile file(QLatin1String(kBuiltinResourceRoot) + QStringLiteral("/icons/%1.svg").arg(id));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

constexpr int kSettingsNotSavedText = 471;  // with "%s" for the settings file
}  // namespace

bool CMainApp::InitInstance() {
    // Qt's widgets need no platform services set up beforehand; the settings store comes first.
    QCoreApplication::setOrganizationName(QString::fromLatin1(SettingsStore::kOrganization));
    QCoreApplication::setApplicationName(QString::fromLatin1(SettingsStore::kApplication));
    SettingsStore::UseFileForProcess(settingsFile_);
    store_ = std::make_unique<SettingsStore>();

    // Sizes, delays, flags, language texts, history limit; out-of-range values would break
    // the room, so they are brought into the settings sheet's ranges.
    AppSettings& settings = appSettings();
    ReadAppSettings(*store_, settings);
    ClampToSheetRanges(settings);

    // Everything the program finds beside itself is found from here on.
    SetModuleDir(QFileInfo(programPath_).absolutePath());

    ReadColorTable(*store_, settings);

    // A missing or unloadable module leaves the built-in set in use, silently.
    const QString modulePath = ModuleDir() + QStringLiteral("/language.rrs");
    resourceModuleLoaded_ = LoadResourceModule(modulePath);
    // Qt's own dialogs follow the built-in Hungarian set; a module brings its own language.
    if (!resourceModuleLoaded_) {
        InstallHungarianQtTexts();
    }

    if (resources().String(kModuleTagString) != QStringLiteral("first")) {
        prompts().Message(nullptr, kInitErrorText, kInitErrorCaption, Prompts::Icon::Error,
                          Prompts::Buttons::Ok);
        return false;
    }

    SetHelpFilePath(ModuleDir() + u'/' + resources().String(kHelpFileString));

    RegisterFileTypes();

    // Every window of the program shows the program icon.
    QGuiApplication::setWindowIcon(resources().Icon(kProgramIcon));
    CMainDlg mainWindow;
    // Posted now, carried out once the window's loop runs: the window is shown first.
    QTimer::singleShot(0, &mainWindow, [this] {
        if (registration_) {
            registration_->Start();
        }
    });
    prompts().ExecDialog(mainWindow);

    // The window has closed: there is no event loop left to run.
    return false;
}

int CMainApp::ExitInstance() {
    if (!store_) {
        SettingsStore::UseFileForProcess(settingsFile_);
        store_ = std::make_unique<SettingsStore>();
    }
    // A registration still under way ends after the file it is writing; the rest waits for the
    // next start.
    if (registration_) {
        registration_->Stop();
    }
    // Every value, defaults included; the store keeps what another window changed meanwhile.
    WriteAppSettings(*store_, appSettings());
    WriteColorTable(*store_, appSettings());
    if (!store_->Flush()) {
        QString text = resources().String(kSettingsNotSavedText);
        text.replace(QStringLiteral("%s"), QDir::toNativeSeparators(store_->FileName()));
        prompts().Message(nullptr, text, resources().String(kFileErrorCaption),
                          Prompts::Icon::Error, Prompts::Buttons::Ok);
    }

    RemoveHungarianQtTexts();
    if (resourceModuleLoaded_) {
        UnloadResourceModule();
        resourceModuleLoaded_ = false;
    }
    return 0;
}

void CMainApp::RegisterFileTypes() {
    DesktopRegistration registration;
    registration.dataHome =
        DesktopDataHome(qEnvironmentVariable("XDG_DATA_HOME"), qEnvironmentVariable("HOME"));
    if (registration.dataHome.isEmpty()) {
        return;
    }
    registration.programPath = QFileInfo(programPath_).absoluteFilePath();
    registration.programDescription = resources().String(kProgramTypeText);
    registration.roomDescription = resources().String(kRoomTypeText);
    registration.programIcon = BuiltinIconBytes(kProgramIcon);
    registration.programFileIcon = BuiltinIconBytes(kProgramFileIcon);
    registration.roomFileIcon = BuiltinIconBytes(kRoomFileIcon);

    // An installed package registers the types for every user; ours would only hide its entry.
    if (SystemProvidesRegistration(DesktopDataDirs(qEnvironmentVariable("XDG_DATA_DIRS")),
                                   registration.programPath)) {
        const QStringList stale = StaleRegistrationFiles(registration);
        if (!stale.isEmpty()) {
            registration_ = std::make_unique<DesktopRegistrationJob>(
                [dataHome = registration.dataHome, stale](const std::function<bool()>&) {
                    RemoveStaleRegistration(dataHome, stale);
                });
        }
        return;
    }
    if (!DesktopRegistrationCurrent(registration)) {
        registration_ = std::make_unique<DesktopRegistrationJob>(
            [registration](const std::function<bool()>& stop) {
                WriteDesktopRegistration(registration, stop);
            });
    }
}

void CMainApp::WaitForDesktopRegistration() {
    if (registration_) {
        registration_->Start();
        registration_->Wait();
    }
}
