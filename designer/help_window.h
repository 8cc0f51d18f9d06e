#pragma once
// The manual in a window of the designer itself, for where no outside browser
// shows it (none installed, or one that refuses to run, as browsers do for
// root): the HTML pages beside the program, their links followed inside the
// window and other addresses handed to the desktop's opener, with Back,
// Forward and Contents.

#include <QtCore/QMargins>
#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtWidgets/QMainWindow>

class QTextBrowser;

// The width of the widest picture among the manual's pages in folder (the
// pages are as wide as their pictures; their text wraps).
int WidestManualPicture(const QString& folder);
// The window's size: as wide as a page of pageWidth (with the window's own
// margins, frame and scroll bar, chrome) and 800 high, within available.
QSize HelpWindowSize(int pageWidth, int chrome, const QRect& available);
// Where a window of inner size goes, its frame (frame: the frame's margins)
// wholly within available: centred on around (the main window; the screen
// when around is empty), moved in where it would stick out, made smaller
// where the screen is smaller. The inner geometry.
QRect HelpWindowGeometry(QSize size, const QMargins& frame, const QRect& around, const QRect& available);

class THelpWindow final : public QMainWindow {
public:
    // indexFile: the manual's first page, where Contents goes back to. The
    // window is as wide as the manual's widest page, as far as the screen
    // allows.
    explicit THelpWindow(const QString& indexFile, QWidget* parent = nullptr);

    QTextBrowser* Browser = nullptr;
    QAction *Back = nullptr, *Forward = nullptr, *Contents = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Places the window on its screen's available area, its frame taken as
    // frame.
    void place(const QMargins& frame);
};
