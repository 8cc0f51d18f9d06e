#include "designer/cd_burner.h"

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
    for (QPushButton* b : {WriteButton, AbortButton, SaveIsoButton, QuickEraseButton, EjectButton, CloseTrayButton})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(CloseButton);
    middle->addLayout(buttons);
    outer->addLayout(middle, 1);

    connect(SaveIsoButton, &QPushButton::clicked, this, &TCDBurnerForm::SaveIsoClick);
    connect(AbortButton, &QPushButton::clicked, this, &TCDBurnerForm::AbortClick);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(DeviceList, &QComboBox::currentIndexChanged, this, &TCDBurnerForm::deviceChange);
    SetControlState(true);
}

void TCDBurnerForm::AddLog(const QString& text, int icon) {
    auto* item = new QListWidgetItem(logIcon(icon), text, Log);
    Log->scrollToItem(item);
    StatusLine->setText(text);
}

void TCDBurnerForm::SetControlState(bool idle) {
    const bool device = DeviceList->currentIndex() >= 0;
    for (QPushButton* b : {WriteButton, QuickEraseButton, EjectButton, CloseTrayButton}) b->setEnabled(idle && device);
    SaveIsoButton->setEnabled(idle);
    CloseButton->setEnabled(idle);
    DeviceList->setEnabled(idle && DeviceList->count() > 0);
    SpeedList->setEnabled(idle && DeviceList->count() > 0);
    AbortButton->setEnabled(!idle);
}

void TCDBurnerForm::listDevices() {
    DeviceList->clear();
    devices_ = engine_.Devices();
    for (const TDiscDevice& d : devices_) DeviceList->addItem(d.DisplayName, d.Index);
    if (devices_.empty())
        MessageDlg(QStringLiteral("Information"), QStringLiteral("There is no compatible device!"), mtInformation, mbOK);
    else
        DeviceList->setCurrentIndex(0);
    SetControlState(true);
}

void TCDBurnerForm::deviceChange() {
    SpeedList->clear();
    const int at = DeviceList->currentIndex();
    if (at < 0 || at >= static_cast<int>(devices_.size())) return;
    const TDiscDevice& d = devices_[static_cast<size_t>(at)];
    if (d.Speeds.empty()) SpeedList->addItem(QStringLiteral("MAX"));
    for (const auto& [caption, value] : d.Speeds) SpeedList->addItem(caption, value);
    SpeedList->setCurrentIndex(0);
}

bool TCDBurnerForm::BurnCD(const QString& dir, const QString& cdLabel, const QString& proFileName) {
    if (!engine_.Initialize()) {
        MessageDlg(QStringLiteral("Error"), QStringLiteral("Devices cannot be initialized!"), mtError, mbOK);
        return false;
    }
    ProjectFile = proFileName;
    Folder = dir;
    AddLog(QStringLiteral("========== ADD FILES TO CD/DVD LAYOUT ... "), liNone);
    const QDir folder(dir);
    for (const QFileInfo& f : folder.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Unsorted))
        AddLog(f.fileName(), liFolder);
    const QString left = QFileInfo(proFileName).fileName();
    for (const QFileInfo& f : folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted))
        if (f.fileName().compare(left, Qt::CaseInsensitive) != 0) AddLog(f.fileName(), liFile);
    StatusLine->clear();
    VLabel = cdLabel;
    listDevices();
    RunModal(*this);
    return true;
}

void TCDBurnerForm::SaveIsoClick() {
    TOpenDialogRequest request;
    request.Filter = QStringLiteral("ISO File (*.iso)|*.iso");
    request.DefaultExt = QStringLiteral("iso");
    QString fileName;
    if (!Dialogs().SaveFileName(request, fileName)) return;
    if (const QString why = CheckVolumeLabel(VLabel); !why.isEmpty()) {
        MessageDlg(QStringLiteral("CD Label"), why, mtInformation, mbOK);
        return;
    }
    AddLog(QStringLiteral("========== SAVE IMAGE AS ISO FILE ... "), liNone);
    AddLog(QStringLiteral("File name: ") + fileName, liFile);
    abort_ = false;
    SetControlState(false);
    TIsoJob job{Folder, ProjectFile, VLabel, fileName, [this](int percent) {
                    ProgressBar1->setValue(percent);
                    // the window keeps answering, Abort among it
                    QCoreApplication::processEvents();
                    return !abort_;
                }};
    AddLog(QStringLiteral("Preparing image..."), liProgress);
    QString error;
    if (engine_.SaveIso(job, &error)) {
        AddLog(QStringLiteral("Save ISO image file completed!"), liSuccess);
        MessageDlg(QStringLiteral("Information"), QStringLiteral("Save ISO image completed!"), mtInformation, mbOK);
    } else if (abort_) {
        AddLog(QStringLiteral("Write cancelled!"), liError);
    } else {
        AddLog(QStringLiteral("Write error!"), liError);
        MessageDlg(QStringLiteral("Error"), QStringLiteral("Output File Error: ") + error, mtError, mbOK);
    }
    SetControlState(true);
}

void TCDBurnerForm::AbortClick() {
    abort_ = true;
    AddLog(QStringLiteral("Aborting write..."), liProgress);
}

bool BurnCDWith(IDiscEngine& engine, const QString& dir, const QString& cdLabel, const QString& proFileName) {
    TCDBurnerForm form(engine);
    return form.BurnCD(dir, cdLabel, proFileName);
}

bool BurnCD(const QString& dir, const QString& cdLabel, const QString& proFileName) {
    TIsoDiscEngine engine;
    return BurnCDWith(engine, dir, cdLabel, proFileName);
}

void BurnCD1Click() {
    if (ProjectFileName.isEmpty()) return;
    QString label;
    if (!SetCDInfo(label)) return;
    BurnCD(QFileInfo(ProjectFileName).absolutePath(), label, ProjectFileName);
}

void InstallBurnCommand(TMainForm& main) { QObject::connect(main.BurnCD1, &QAction::triggered, &main, &BurnCD1Click); }
