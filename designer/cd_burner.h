#pragma once
// The "Burn CD/DVD" window: lays the folder of a saved CD-menu project out for
// a disc (everything but the project file), lists the drives and their
// speeds, writes the layout to a disc or saves it as an ISO image file,
// quick-erases re-writable discs and works the tray, with a log, a progress
// bar and abort. The disc work goes through the engine interface.

#include "designer/disc_engine.h"

#include <QtWidgets/QDialog>
#include <vector>

class QComboBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

class TCDBurnerForm : public QDialog, public IDiscEvents {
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
    // Before writing: a writable medium with room for the image.
    bool CheckFreeSpace();
    void WriteClick();
    void SaveIsoClick();
    void AbortClick();
    void QuickEraseClick();
    void EjectClick();
    void CloseTrayClick();

    // What the running job reports.
    void OnWriteStatus(int status, int progress) override;
    void OnWriteError(const TDiscError& error) override;
    void OnTrackFileWarning(const QString& file, const QString& why) override;
    void OnEraseStatus(int status, int progress) override;
    void OnEraseError(const TDiscError& error) override;

    // Escape and the window's close button abort a running job instead of
    // closing the window under it.
    void reject() override;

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
    // The running job writes a disc, not an image file.
    bool Writing = false;
    // The selected drive's index with the engine; -1 for none.
    int mobjDevice = -1;

    ~TCDBurnerForm() override;

private:
    void listDevices();
    void deviceChange();
    TIsoJob layout(const QString& isoFileName = {}) const;

    IDiscEngine& engine_;
    std::vector<TDiscDevice> devices_;
    // The folder's entries that cannot go onto the disc, kept off it.
    QStringList refused_;
    bool busy_ = false;
};

// Entry routines: create the window over the engine (the application's for
// BurnCD), run it, free it.
bool BurnCDWith(IDiscEngine& engine, const QString& dir, const QString& cdLabel, const QString& proFileName);
// Without an engine (it could not be created): says so and gives false.
bool BurnCDWith(IDiscEngine* engine, const QString& dir, const QString& cdLabel, const QString& proFileName);
bool BurnCD(const QString& dir, const QString& cdLabel, const QString& proFileName);

class TMainForm;
// "Burn CD/DVD...": for a project with a file, the CD menu options window
// asks for the label, then the burn window runs over the project's folder.
void BurnCD1Click();
// Wires the menu item to BurnCD1Click.
void InstallBurnCommand(TMainForm& main);
