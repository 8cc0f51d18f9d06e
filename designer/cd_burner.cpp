/*
 * Writes a project's folder to a disc or an ISO file, or quick-erases a rewritable disc, through
 * an IDiscEngine, in a modal dialog. BurnCD initializes the engine, logs each folder entry and
 * collects those CheckIsoEntry refuses, then lists the engine's devices and runs the dialog. The
 * buttons start jobs on the engine, and the engine reports back through the form itself, which
 * registers as the engine's event receiver on construction and unregisters on destruction.
 * SetControlState keeps the buttons in step with whether a job runs. The free functions at the end
 * make or take an engine and open the dialog from the main form's burn action.
 */
#include "designer/cd_burner.h"

#include "designer/burn_engine.h"
#include "designer/cd_menu_autorun.h"
#include "designer/cd_menu_project.h"
#include "designer/main_form.h"
#include "model/globals.h"
#include "designer/modal_runner.h"
#include "platform/dialogs.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QVBoxLayout>

namespace {
// Maps a log icon kind to a standard style icon; any value not listed in the switch gets an empty
// QIcon.
QIcon logIcon(int icon) {
    QStyle* s = QApplication::style();
    switch (icon) {
    case TCDBurnerForm::liFolder: return s->standardIcon(QStyle::SP_DirIcon);
    case TCDBurnerForm::liFile: return s->standardIcon(QStyle::SP_FileIcon);
    case TCDBurnerForm::liProgress: return s->standardIcon(QStyle::SP_MessageBoxWarning);
    case TCDBurnerForm::liError: return s->standardIcon(QStyle::SP_MessageBoxCritical);
    case TCDBurnerForm::liSuccess: return s->standardIcon(QStyle::SP_DialogApplyButton);
    default: return {};
    }
}
} // namespace

// The widgets become children of the dialog through the layouts. SetControlState runs while the
// device list is still empty, so only Save ISO and Close start enabled until listDevices fills it.
TCDBurnerForm::TCDBurnerForm(IDiscEngine& engine, QWidget* parent) : QDialog(parent), engine_(engine) {
    setWindowTitle(QStringLiteral("Burn CD/DVD"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(595, 385);
    auto* outer = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Device:")), 0, 0);
    DeviceList = new QComboBox;
    top->addWidget(DeviceList, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("Write Speed:")), 0, 2);
    SpeedList = new QComboBox;
    top->addWidget(SpeedList, 0, 3);
    top->setColumnStretch(1, 1);
    outer->addLayout(top);
    auto* middle = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    Log = new QListWidget;
    Log->setSelectionBehavior(QAbstractItemView::SelectRows);
    Log->setIconSize(QSize(16, 16));
    left->addWidget(Log, 1);
    StatusLine = new QLabel;
    left->addWidget(StatusLine);
    ProgressBar1 = new QProgressBar;
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    left->addWidget(ProgressBar1);
    middle->addLayout(left, 1);
    auto* buttons = new QVBoxLayout;
    WriteButton = new QPushButton(QStringLiteral("&Write"));
    WriteButton->setDefault(true);
    AbortButton = new QPushButton(QStringLiteral("&Abort"));
    SaveIsoButton = new QPushButton(QStringLiteral("&Save ISO File..."));
    QuickEraseButton = new QPushButton(QStringLiteral("&Quick Erase"));
    EjectButton = new QPushButton(QStringLiteral("&Eject"));
    CloseTrayButton = new QPushButton(QStringLiteral("Close &Tray"));
    CloseButton = new QPushButton(QStringLiteral("&Close"));
    // Close is added after the stretch so that it sits apart at the bottom of the button column.
    for (QPushButton* b : {WriteButton, AbortButton, SaveIsoButton, QuickEraseButton, EjectButton, CloseTrayButton})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(CloseButton);
    middle->addLayout(buttons);
    outer->addLayout(middle, 1);

    connect(WriteButton, &QPushButton::clicked, this, &TCDBurnerForm::WriteClick);
    connect(SaveIsoButton, &QPushButton::clicked, this, &TCDBurnerForm::SaveIsoClick);
    connect(AbortButton, &QPushButton::clicked, this, &TCDBurnerForm::AbortClick);
    connect(QuickEraseButton, &QPushButton::clicked, this, &TCDBurnerForm::QuickEraseClick);
    connect(EjectButton, &QPushButton::clicked, this, &TCDBurnerForm::EjectClick);
    connect(CloseTrayButton, &QPushButton::clicked, this, &TCDBurnerForm::CloseTrayClick);
    // Close goes through the overridden reject, which aborts a running job instead of closing.
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
    // Fires when listDevices clears the list (index -1) and again when it adds the first item
    // (index 0), so mobjDevice and the speed list follow the selection without an explicit call.
    connect(DeviceList, &QComboBox::currentIndexChanged, this, &TCDBurnerForm::deviceChange);
    engine_.SetEvents(this);
    SetControlState(true);
}

// The engine lives longer than the form in BurnCDWith, so it must not keep a pointer to the
// destroyed form.
TCDBurnerForm::~TCDBurnerForm() { engine_.SetEvents(nullptr); }

// Each entry also replaces the status line, so the line always shows the latest message.
void TCDBurnerForm::AddLog(const QString& text, int icon) {
    auto* item = new QListWidgetItem(logIcon(icon), text, Log);
    Log->scrollToItem(item);
    StatusLine->setText(text);
}

// busy_ is what reject reads. Drive buttons need both idle and a selected device, Save ISO needs
// only idle, and Abort is the one button enabled while busy.
void TCDBurnerForm::SetControlState(bool idle) {
    busy_ = !idle;
    const bool device = DeviceList->currentIndex() >= 0;
    for (QPushButton* b : {WriteButton, QuickEraseButton, EjectButton, CloseTrayButton}) b->setEnabled(idle && device);
    SaveIsoButton->setEnabled(idle);
    CloseButton->setEnabled(idle);
    DeviceList->setEnabled(idle && DeviceList->count() > 0);
    SpeedList->setEnabled(idle && DeviceList->count() > 0);
    AbortButton->setEnabled(!idle);
}

// The combo's item data is the engine's device Index, while deviceChange looks devices_ up by
// combo position. This works because both follow the same order.
void TCDBurnerForm::listDevices() {
    DeviceList->clear();
    devices_ = engine_.Devices();
    const QIcon drive = QApplication::style()->standardIcon(QStyle::SP_DriveCDIcon);
    for (const TDiscDevice& d : devices_) DeviceList->addItem(drive, d.DisplayName, d.Index);
    // With no devices the drive buttons and lists stay disabled, but Save ISO remains usable.
    if (devices_.empty())
        MessageDlg(QStringLiteral("Information"), QStringLiteral("There is no compatible device!"), mtInformation, mbOK);
    else
        DeviceList->setCurrentIndex(0);
    SetControlState(true);
}

// mobjDevice is reset first, so an out-of-range selection leaves no device chosen and every drive
// action returns early.
void TCDBurnerForm::deviceChange() {
    mobjDevice = -1;
    SpeedList->clear();
    const int at = DeviceList->currentIndex();
    if (at < 0 || at >= static_cast<int>(devices_.size())) return;
    const TDiscDevice& d = devices_[static_cast<size_t>(at)];
    mobjDevice = d.Index;
    // The "MAX" item carries no data and reads as speed 0 in WriteClick. A device that lists
    // speeds offers only those.
    if (d.Speeds.empty()) SpeedList->addItem(QStringLiteral("MAX"));
    for (const auto& [caption, value] : d.Speeds) SpeedList->addItem(caption, value);
    SpeedList->setCurrentIndex(0);
}

// Returns false only when the engine cannot be initialized. Otherwise it returns true once the
// dialog closes, whatever the jobs did.
bool TCDBurnerForm::BurnCD(const QString& dir, const QString& cdLabel, const QString& proFileName) {
    if (!engine_.Initialize()) {
        MessageDlg(QStringLiteral("Error"), QStringLiteral("Devices cannot be initialized!"), mtError, mbOK);
        return false;
    }
    ProjectFile = proFileName;
    Folder = dir;
    AddLog(QStringLiteral("========== ADD FILES TO CD/DVD LAYOUT ... "), liNone);
    // an entry that cannot go onto the disc is named and kept off it
    const QDir folder(dir);
    // Cleared so that a second run of the dialog does not keep entries refused by an earlier one.
    refused_.clear();
    // An empty result from CheckIsoEntry means the entry is accepted and only logged. A refused
    // path is shown to the user and passed in every job's layout.
    const auto add = [this](const QFileInfo& f, int icon, const QString& refusal) {
        const QString path = QDir::toNativeSeparators(f.absoluteFilePath());
        if (CheckIsoEntry(path).isEmpty()) {
            AddLog(f.fileName(), icon);
            return;
        }
        refused_ << path;
        MessageDlg(QStringLiteral("Error"), refusal.arg(path), mtError, mbOK);
    };
    // Folders are logged first, then files. Hidden (and, for files, system) entries are included,
    // and the order is whatever the file system returns.
    for (const QFileInfo& f : folder.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Unsorted))
        add(f, liFolder, QStringLiteral("\"%1\" can not be added to the CD/DVD image!"));
    // The project file is kept out of the listing by a case-insensitive name match; it still
    // reaches the job through the layout's project field.
    const QString left = QFileInfo(proFileName).fileName();
    for (const QFileInfo& f : folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted))
        if (f.fileName().compare(left, Qt::CaseInsensitive) != 0)
            add(f, liFile, QStringLiteral("Can not add \"%1\" to the image!"));
    StatusLine->clear();
    // The label is not checked here; LabelFits checks it each time a write or ISO job starts.
    VLabel = cdLabel;
    listDevices();
    RunModal(*this);
    return true;
}

// The fields are the folder, the project file, the label, the ISO name and the refused paths. Disc
// jobs call this without a file name.
TIsoJob TCDBurnerForm::layout(const QString& isoFileName) const {
    return TIsoJob{Folder, ProjectFile, VLabel, isoFileName, {}, refused_};
}

namespace {
// Uses binary megabytes with two decimals, for example 734003200 bytes gives "700.00 MB".
QString Megabytes(qint64 bytes) { return QString::number(static_cast<double>(bytes) / 1048576.0, 'f', 2) + QStringLiteral(" MB"); }

// The disc label must fit the disc's name tables before any job starts.
bool LabelFits(const QString& label) {
    const QString why = CheckVolumeLabel(label);
    if (why.isEmpty()) return true;
    MessageDlg(QStringLiteral("CD Label"), why, mtInformation, mbOK);
    return false;
}
} // namespace

// A MediaType of 0 is treated as no media, as QuickEraseClick also reports. A negative ImageSize
// means the layout could not be sized, and the engine's error text is shown. An image exactly as
// large as the free space still fits.
bool TCDBurnerForm::CheckFreeSpace() {
    if (mobjDevice < 0) return false;
    const TMediaInfo media = engine_.MediaInfo(mobjDevice);
    if (media.MediaType == 0 || !media.Writable) {
        MessageDlg(QStringLiteral("Information"), QStringLiteral("Please insert writable media before continuing!"),
                   mtInformation, mbOK);
        return false;
    }
    QString error;
    const qint64 required = engine_.ImageSize(layout(), &error);
    if (required < 0) {
        MessageDlg(QStringLiteral("Error"), QStringLiteral("Source File Error: ") + error, mtError, mbOK);
        return false;
    }
    if (required <= media.FreeBytes) return true;
    MessageDlg(QStringLiteral("Information"),
               QStringLiteral("Free space on the loaded disc is ") + Megabytes(media.FreeBytes) + QStringLiteral("\r\n") +
                   QStringLiteral("This data image requires ") + Megabytes(required) + QStringLiteral(" of free space!"),
               mtInformation, mbOK);
    return false;
}

void TCDBurnerForm::WriteClick() {
    // The free-space check sizes the whole image, so it runs after the cheaper device and label
    // checks.
    if (mobjDevice < 0 || !LabelFits(VLabel) || !CheckFreeSpace()) return;
    AddLog(QStringLiteral("========== WRITE DATA TO CD/DVD ... "), liNone);
    // "MAX" carries no speed: the drive's fastest
    const int speed = SpeedList->currentData().isValid() ? SpeedList->currentData().toInt() : 0;
    ProgressBar1->setValue(0);
    QString error;
    // Writing tells OnWriteStatus at completion whether to eject and report a disc write or report
    // a saved ISO file.
    if (engine_.StartWrite(mobjDevice, layout(), speed, &error)) {
        Writing = true;
        SetControlState(false);
    } else {
        if (!error.isEmpty()) AddLog(error, liError);
        MessageDlg(QStringLiteral("Error"), QStringLiteral("Disc write can not be started!"), mtError, mbOK);
    }
}

void TCDBurnerForm::SaveIsoClick() {
    TOpenDialogRequest request;
    request.Filter = QStringLiteral("ISO File (*.iso)|*.iso");
    request.DefaultExt = QStringLiteral("iso");
    QString fileName;
    // A cancelled file dialog ends here quietly. The label is checked only after a name is chosen.
    if (!Dialogs().SaveFileName(request, fileName)) return;
    if (!LabelFits(VLabel)) return;
    AddLog(QStringLiteral("========== SAVE IMAGE AS ISO FILE ... "), liNone);
    AddLog(QStringLiteral("File name: ") + fileName, liFile);
    ProgressBar1->setValue(0);
    QString error;
    if (engine_.StartIsoFile(layout(fileName), &error)) {
        Writing = false;
        SetControlState(false);
    } else {
        if (!error.isEmpty()) AddLog(error, liError);
        MessageDlg(QStringLiteral("Error"), QStringLiteral("Error creating ISO File."), mtError, mbOK);
    }
}

// Only asks the engine to stop. The controls come back when the engine reports the job as
// cancelled or failed.
void TCDBurnerForm::AbortClick() {
    engine_.Abort();
    AddLog(QStringLiteral("Aborting write..."), liProgress);
}

// The media is checked in this order: present, rewritable, then erasable by this drive, each with
// its own message.
void TCDBurnerForm::QuickEraseClick() {
    if (mobjDevice < 0) return;
    const TMediaInfo media = engine_.MediaInfo(mobjDevice);
    if (media.MediaType == 0) {
        MessageDlg(QStringLiteral("Information"), QStringLiteral("No media loaded!"), mtInformation, mbOK);
        return;
    }
    if (!media.ReWritable) {
        MessageDlg(QStringLiteral("Information"), QStringLiteral("The current media is not re-writable!"), mtInformation, mbOK);
        return;
    }
    if (!media.CanErase) {
        MessageDlg(QStringLiteral("Error"), QStringLiteral("Selected drive does not support re-writable discs of this format."),
                   mtError, mbOK);
        return;
    }
    AddLog(QStringLiteral("========== ERASE DISC ... "), liNone);
    ProgressBar1->setValue(0);
    QString error;
    if (engine_.StartErase(mobjDevice, &error)) {
        SetControlState(false);
    } else {
        if (!error.isEmpty()) AddLog(error, liError);
        MessageDlg(QStringLiteral("Error"), QStringLiteral("Can not start erase operation!"), mtError, mbOK);
    }
}

void TCDBurnerForm::EjectClick() {
    if (mobjDevice >= 0) engine_.Eject(mobjDevice);
}

void TCDBurnerForm::CloseTrayClick() {
    if (mobjDevice >= 0) engine_.CloseTray(mobjDevice);
}

// Statuses 1 to 3 only move the progress bar. Every other status listed adds a log entry, and the
// three final ones hand the controls back.
void TCDBurnerForm::OnWriteStatus(int status, int progress) {
    switch (status) {
    case wsPreparing: AddLog(QStringLiteral("Preparing image..."), liProgress); break;
    case 1: case 2: case 3: ProgressBar1->setValue(progress); break;
    case wsClosingTrack: AddLog(QStringLiteral("Closing track..."), liProgress); break;
    case wsLeadIn: AddLog(QStringLiteral("Writing lead-in..."), liProgress); break;
    case wsLeadOut: AddLog(QStringLiteral("Writing lead-out..."), liProgress); break;
    case wsUpdating: AddLog(QStringLiteral("Updating volume..."), liProgress); break;
    case wsCompleted:
        ProgressBar1->setValue(100);
        if (Writing) {
            AddLog(QStringLiteral("Write completed!"), liSuccess);
            // The tray is ejected before the completion message appears, so the disc is out while
            // the user reads it.
            engine_.Eject(mobjDevice);
            MessageDlg(QStringLiteral("Information"),
                       engine_.WriteVerified() ? QStringLiteral("Write and verify complete!") : QStringLiteral("Write complete!"),
                       mtInformation, mbOK);
        } else {
            AddLog(QStringLiteral("Save ISO image file completed!"), liSuccess);
            MessageDlg(QStringLiteral("Information"), QStringLiteral("Save ISO image completed!"), mtInformation, mbOK);
        }
        SetControlState(true);
        break;
    case wsCancelled:
        AddLog(QStringLiteral("Write cancelled!"), liError);
        SetControlState(true);
        break;
    case wsFailed:
        AddLog(QStringLiteral("Write error!"), liError);
        SetControlState(true);
        break;
    default: break;
    }
}

// value(0) gives an empty string when there are no texts. Device errors show up to three texts, so
// {"A","B","C","D"} gives "Device Error: A; B; C". Other kinds show only the first text.
void TCDBurnerForm::OnWriteError(const TDiscError& error) {
    const QString first = error.Texts.value(0);
    QString text;
    switch (error.Kind) {
    case weDevice: text = QStringLiteral("Device Error: ") + error.Texts.mid(0, 3).join(QStringLiteral("; ")); break;
    case weOutputFile: text = QStringLiteral("Output File Error: ") + first; break;
    case weSourceFile: text = QStringLiteral("Source File Error: ") + first; break;
    case weSystem: text = QStringLiteral("System Error: ") + first; break;
    default: text = QStringLiteral("Write Error: ") + first; break;
    }
    MessageDlg(QStringLiteral("Error"), text, mtError, mbOK);
}

void TCDBurnerForm::OnTrackFileWarning(const QString& file, const QString& why) {
    AddLog(QStringLiteral("File Warning: ") + file + QStringLiteral(" -- ") + why, liProgress);
}

void TCDBurnerForm::OnEraseStatus(int status, int progress) {
    switch (status) {
    case esStarted:
        SetControlState(false);
        AddLog(QStringLiteral("Erasing disc, please wait..."), liProgress);
        break;
    case esProgress: ProgressBar1->setValue(progress); break;
    case esCompleted:
        AddLog(QStringLiteral("Erase operation complete!"), liSuccess);
        MessageDlg(QStringLiteral("Information"), QStringLiteral("Erase operation complete."), mtInformation, mbOK);
        SetControlState(true);
        break;
    case esFailed:
        AddLog(QStringLiteral("Error erasing disc!"), liError);
        SetControlState(true);
        break;
    default: break;
    }
}

void TCDBurnerForm::OnEraseError(const TDiscError& error) {
    // the main text, then the further two as "third - second" where there are any
    QString text = QStringLiteral("Device Error: ") + error.Texts.value(0);
    // With exactly two texts, value(2) is empty, so {"M","S"} gives "M", a line break, then " -
    // S".
    if (error.Texts.size() > 1)
        text += QStringLiteral("\r\n") + error.Texts.value(2) + QStringLiteral(" - ") + error.Texts.value(1);
    MessageDlg(QStringLiteral("Error"), text, mtError, mbOK);
    AddLog(text, liError);
}

// Escape and the window's close button also come here. While busy the dialog stays open and aborts
// the job instead of closing.
void TCDBurnerForm::reject() {
    if (busy_) {
        AbortClick();
        return;
    }
    QDialog::reject();
}

// The form lives on this stack frame, so it is destroyed, and unregistered from the engine, before
// the caller's engine goes away.
bool BurnCDWith(IDiscEngine& engine, const QString& dir, const QString& cdLabel, const QString& proFileName) {
    TCDBurnerForm form(engine);
    return form.BurnCD(dir, cdLabel, proFileName);
}

// A null engine is reported to the user and the dialog is never shown.
bool BurnCDWith(IDiscEngine* engine, const QString& dir, const QString& cdLabel, const QString& proFileName) {
    if (!engine) {
        MessageDlg(QStringLiteral("Error"), QStringLiteral("Create DVDEngine failed."), mtError, mbOK);
        return false;
    }
    return BurnCDWith(*engine, dir, cdLabel, proFileName);
}

// Makes a new engine on each call; the engine is destroyed after the dialog has returned.
bool BurnCD(const QString& dir, const QString& cdLabel, const QString& proFileName) {
    const std::unique_ptr<IDiscEngine> engine = MakeDiscEngine();
    return BurnCDWith(engine.get(), dir, cdLabel, proFileName);
}

// Does nothing without a project. A false return from SetCDInfo cancels the burn; otherwise the
// project's own folder is burned with the label it returned.
void BurnCD1Click() {
    if (ProjectFileName.isEmpty()) return;
    QString label;
    if (!SetCDInfo(label)) return;
    BurnCD(QFileInfo(ProjectFileName).absolutePath(), label, ProjectFileName);
}

// Connects the main form's burn action to BurnCD1Click, with the main form as the connection's
// context.
void InstallBurnCommand(TMainForm& main) { QObject::connect(main.BurnCD1, &QAction::triggered, &main, &BurnCD1Click); }
