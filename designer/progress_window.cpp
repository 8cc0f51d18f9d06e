/*
 * Keeps one progress window behind the guarded ProgressForm pointer. ShowProgress creates it when
 * needed, sets the caption and the range, and centres and shows it only when it is hidden.
 * DoProgressPosition moves the bar, and CloseProgress deletes the window. Each step repaints at
 * once, because the work runs on the user-interface thread and queued paints would not happen
 * until it returns.
 */
#include "designer/progress_window.h"

#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>

// QPointer turns null when the window is destroyed by any route, and the null checks below rely on
// that.
QPointer<TProgressForm> ProgressForm;

TProgressForm::TProgressForm(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setFixedSize(kWidth, kHeight);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    outer->addWidget(panel);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(10, 6, 10, 6);
    Label1 = new QLabel(QStringLiteral("Progress:"), panel);
    ProgressBar1 = new QProgressBar(panel);
    ProgressBar1->setTextVisible(false);
    row->addWidget(Label1);
    row->addWidget(ProgressBar1, 1);
}

void TProgressForm::ShowProgress(const QString& Cap, int MaxPosition) {
    setWindowTitle(Cap);
    ProgressBar1->setRange(0, MaxPosition);
    ProgressBar1->setValue(0);
    // Centring happens only when the window is hidden, so a shown window that is reused stays
    // where it is.
    if (!isVisible()) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame(QPoint(0, 0), size());
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
        show();
    }
    repaint();
}

void TProgressForm::DoProgressPosition(int Position) {
    ProgressBar1->setValue(Position);
    repaint();
    ProgressBar1->repaint();
}

void CreateProgressForm() {
    if (!ProgressForm) ProgressForm = new TProgressForm;
}

void ShowProgress(const QString& Cap, int MaxPosition) {
    CreateProgressForm();
    ProgressForm->ShowProgress(Cap, MaxPosition);
}

void DoProgressPosition(int Position) {
    if (ProgressForm) ProgressForm->DoProgressPosition(Position);
}

void CloseProgress() {
    if (!ProgressForm) return;
    ProgressForm->close();
    delete ProgressForm.data();
    ProgressForm = nullptr;
}
