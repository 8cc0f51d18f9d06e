/*
 * Shows the HTML manual in a QTextBrowser inside a main window that is sized to the widest manual
 * picture and placed over the main window. The constructor wires toolbar actions to the browser's
 * history and sizes the window. HelpWindowSize and HelpWindowGeometry work out size and place from
 * plain values. place applies them with a guessed frame, and showEvent places the window again
 * with the real frame if the window then reaches off the screen.
 */
#include "designer/help_window.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtGui/QImageReader>
#include <QtGui/QScreen>
#include <QtGui/QTextDocument>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTextBrowser>
#include <QtWidgets/QToolBar>
#include <algorithm>

int WidestManualPicture(const QString& folder) {
    int widest = 0;
    const QDir dir(folder);
    // Only .png and .jpg files in the folder itself count; QImageReader reads the size from the
    // file's header, and a file it cannot read gives width -1, which max passes over.
    for (const QString& name : dir.entryList({QStringLiteral("*.png"), QStringLiteral("*.jpg")}, QDir::Files))
        widest = std::max(widest, QImageReader(dir.filePath(name)).size().width());
    return widest;
}

QSize HelpWindowSize(int pageWidth, int chrome, const QRect& available) {
    // Page 1000 with chrome 40 gives 1040 x 800 on a 1920 x 1040 area, and 1040 x 728 where only
    // 728 is free.
    return {std::min(pageWidth + chrome, available.width()), std::min(800, available.height())};
}

QRect HelpWindowGeometry(QSize size, const QMargins& frame, const QRect& around, const QRect& available) {
    const QSize frameSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    // The outer rectangle is never larger than available, so the moves below can always bring it
    // wholly inside.
    QRect outer(QPoint(0, 0), (size + frameSize).boundedTo(available.size()));
    // Without a parent there is nothing to centre on, so the screen's area is used.
    outer.moveCenter(around.isEmpty() ? available.center() : around.center());
    if (outer.right() > available.right()) outer.moveRight(available.right());
    if (outer.bottom() > available.bottom()) outer.moveBottom(available.bottom());
    if (outer.left() < available.left()) outer.moveLeft(available.left());
    if (outer.top() < available.top()) outer.moveTop(available.top());
    // setGeometry takes the inner rectangle, so the frame comes off again.
    return outer.marginsRemoved(frame);
}

THelpWindow::THelpWindow(const QString& indexFile, QWidget* parent) : QMainWindow(parent) {
    // The window frees itself when closed.
    setAttribute(Qt::WA_DeleteOnClose);
    Browser = new QTextBrowser(this);
    // the manual's own pages stay here; mail and web addresses go out
    Browser->setOpenLinks(false);
    QObject::connect(Browser, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        // Relative and local-file links resolve against the page shown; any other address is given
        // to the desktop.
        if (url.isRelative() || url.isLocalFile()) Browser->setSource(Browser->source().resolved(url));
        else QDesktopServices::openUrl(url);
    });
    setCentralWidget(Browser);

    auto* bar = addToolBar(QStringLiteral("Navigation"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    Back = bar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("Back"), Browser,
                          &QTextBrowser::backward);
    Forward = bar->addAction(style()->standardIcon(QStyle::SP_ArrowForward), QStringLiteral("Forward"), Browser,
                             &QTextBrowser::forward);
    Contents = bar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), QStringLiteral("Contents"), Browser,
                              &QTextBrowser::home);
    // Off until the browser's history signals say there is somewhere to go.
    Back->setEnabled(false);
    Forward->setEnabled(false);
    QObject::connect(Browser, &QTextBrowser::backwardAvailable, Back, &QAction::setEnabled);
    QObject::connect(Browser, &QTextBrowser::forwardAvailable, Forward, &QAction::setEnabled);
    // the caption follows the page shown
    QObject::connect(Browser, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = Browser->documentTitle();
        setWindowTitle(title.isEmpty() ? QStringLiteral("Help") : title);
    });
    // Setting the source here fires sourceChanged, so the caption is already set when the window
    // first shows.
    Browser->setSource(QUrl::fromLocalFile(indexFile));
    // the page's margins on both sides, the browser's frame and its scroll bar
    const int chrome = 2 * int(Browser->document()->documentMargin()) + 2 * Browser->frameWidth() +
                       Browser->verticalScrollBar()->sizeHint().width();
    const QScreen* screen = parent ? parent->screen() : this->screen();
    // The page is at least 900 - chrome wide, so the window is at least 900 wide where the screen
    // allows; without a screen a 900 x 700 area is assumed.
    resize(HelpWindowSize(std::max(900 - chrome, WidestManualPicture(QFileInfo(indexFile).path())), chrome,
                          screen ? screen->availableGeometry() : QRect(0, 0, 900, 700)));
    // the window manager's frame is known once the window is shown; until
    // then a title bar as the style draws it stands for it (the side borders
    // of today's window managers are a pixel or none)
    place(QMargins(0, style()->pixelMetric(QStyle::PM_TitleBarHeight), 0, 0));
}

void THelpWindow::place(const QMargins& frame) {
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen();
    if (!screen) return;
    // The frame of the parent's top-level window, so the help window centres on the whole main
    // window.
    const QRect around = parentWidget() ? parentWidget()->window()->frameGeometry() : QRect();
    setGeometry(HelpWindowGeometry(size(), frame, around, screen->availableGeometry()));
}

void THelpWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // a frame larger than the one taken for it may reach off the screen
    const QRect outer = frameGeometry(), inner = geometry();
    // The real frame margins, taken from the difference between the outer and inner geometry once
    // the window is shown.
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    const QScreen* screen = this->screen();
    // Only placed again when the real frame pushes it off the available area, so a window that
    // fits keeps where it is.
    if (screen && !screen->availableGeometry().contains(outer)) place(frame);
}
