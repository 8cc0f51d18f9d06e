#include "designer/help_window.h"

#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTextBrowser>
#include <QtWidgets/QToolBar>

THelpWindow::THelpWindow(const QString& indexFile, QWidget* parent) : QMainWindow(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    Browser = new QTextBrowser(this);
    // the manual's own pages stay here; mail and web addresses go out
    Browser->setOpenLinks(false);
    QObject::connect(Browser, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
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
    Back->setEnabled(false);
    Forward->setEnabled(false);
    QObject::connect(Browser, &QTextBrowser::backwardAvailable, Back, &QAction::setEnabled);
    QObject::connect(Browser, &QTextBrowser::forwardAvailable, Forward, &QAction::setEnabled);
    // the caption follows the page shown
    QObject::connect(Browser, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = Browser->documentTitle();
        setWindowTitle(title.isEmpty() ? QStringLiteral("Help") : title);
    });
    Browser->setSource(QUrl::fromLocalFile(indexFile));
    resize(900, 700);
}
