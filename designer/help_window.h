#pragma once
// The manual in a window of the designer itself, for where no outside browser
// shows it (none installed, or one that refuses to run, as browsers do for
// root): the HTML pages beside the program, their links followed inside the
// window and other addresses handed to the desktop's opener, with Back,
// Forward and Contents.

#include <QtWidgets/QMainWindow>

class QTextBrowser;

class THelpWindow final : public QMainWindow {
public:
    // indexFile: the manual's first page, where Contents goes back to.
    explicit THelpWindow(const QString& indexFile, QWidget* parent = nullptr);

    QTextBrowser* Browser = nullptr;
    QAction *Back = nullptr, *Forward = nullptr, *Contents = nullptr;
};
