#pragma once
// The modeless progress window that long saves and builds update while they
// run on the user-interface thread. One window serves them all: showing
// progress while it is already shown reuses it.

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class QLabel;
class QProgressBar;

class TProgressForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 335;
    static constexpr int kHeight = 47;

    explicit TProgressForm(QWidget* parent = nullptr);
    // Caption, bar at 0 of 0..MaxPosition; shown (not modal), centred, and
    // painted at once.
    void ShowProgress(const QString& Cap, int MaxPosition);
    // Moves the bar and paints the window and the bar at once.
    void DoProgressPosition(int Position);

    QLabel* Label1;              // "Progress:"
    QProgressBar* ProgressBar1;
};

// The progress window, or null.
extern QPointer<TProgressForm> ProgressForm;

// Creates the hidden progress window at start-up, unless one exists.
void CreateProgressForm();
// Shows progress in the progress window, creating it only when none exists.
void ShowProgress(const QString& Cap, int MaxPosition);
// When the progress window exists, moves its bar.
void DoProgressPosition(int Position);
// When the progress window exists: closes and releases it.
void CloseProgress();
