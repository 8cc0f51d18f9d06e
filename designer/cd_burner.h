#pragma once
// The "Burn CD/DVD" window: lays the folder of a saved CD-menu project out for
// a disc (everything but the project file), lists the drives, and saves the
// layout as an ISO image file, with a log, a progress bar and abort. The disc
// work goes through a small engine interface.

#include "designer/iso_image.h"

#include <QtWidgets/QDialog>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

// One drive the engine can write to.
struct TDiscDevice {
    QString DisplayName;
    int Index = 0;
    // Caption and speed value of each write speed; none: the single "MAX".
    std::vector<std::pair<QString, int>> Speeds;
};

class IDiscEngine {
public:
    virtual ~IDiscEngine() = default;
    // False when the drives cannot be reached at all.
    virtual bool Initialize() = 0;
    // The usable drives.
    virtual std::vector<TDiscDevice> Devices() = 0;
    // Writes the layout as an image file (see WriteIsoImage).
    virtual bool SaveIso(const TIsoJob& job, QString* error) = 0;
};

// The engine of the application: images through the ISO library. It offers
// no drives yet.
class TIsoDiscEngine final : public IDiscEngine {
public:
    bool Initialize() override { return true; }
    std::vector<TDiscDevice> Devices() override { return {}; }
    bool SaveIso(const TIsoJob& job, QString* error) override { return WriteIsoImage(job, error); }
};

class TCDBurnerForm : public QDialog {
    Q_OBJECT
public:
    explicit TCDBurnerForm(IDiscEngine& engine, QWidget* parent = nullptr);

    // Prepares the engine, lays out dir (without proFileName), lists the
    // drives and runs the window; false when the engine cannot be prepared.
    bool BurnCD(const QString& dir, const QString& cdLabel, const QString& proFileName);

    // Log icons.
    enum { liNone = -1, liFolder = 1, liFile = 2, liProgress = 3, liError = 4, liSuccess = 5 };
    void AddLog(const QString& text, int icon);
    // Idle (true) or busy (false): which controls can be used.
    void SetControlState(bool idle);
    void SaveIsoClick();
    void AbortClick();

    QComboBox* DeviceList;
    QComboBox* SpeedList;
    QListWidget* Log;
    QLabel* StatusLine;
    QProgressBar* ProgressBar1;
    QPushButton *WriteButton, *AbortButton, *SaveIsoButton, *QuickEraseButton, *EjectButton, *CloseTrayButton,
        *CloseButton;

    QString VLabel;
    QString ProjectFile;
    QString Folder;

private:
    void listDevices();
    void deviceChange();

    IDiscEngine& engine_;
    std::vector<TDiscDevice> devices_;
    bool abort_ = false;
};

// Entry routines: create the window over the engine (the application's for
// BurnCD), run it, free it.
bool BurnCDWith(IDiscEngine& engine, const QString& dir, const QString& cdLabel, const QString& proFileName);
bool BurnCD(const QString& dir, const QString& cdLabel, const QString& proFileName);

class TMainForm;
// "Burn CD/DVD...": for a project with a file, the CD menu options window
// asks for the label, then the burn window runs over the project's folder.
void BurnCD1Click();
// Wires the menu item to BurnCD1Click.
void InstallBurnCommand(TMainForm& main);
