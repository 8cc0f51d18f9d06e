// The application's message boxes: real QMessageBox windows under the
// offscreen platform, driven from a timer inside the box's own event loop.

#include "platform/qt_dialogs.h"

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>
#include <QtGui/QWindow>
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>

namespace {

QMessageBox* ShownBox() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) return box;
    return nullptr;
}

QAbstractButton* ButtonWithText(QMessageBox* box, const QString& text) {
    for (QAbstractButton* b : box->buttons())
        if (b->text() == text) return b;
    return nullptr;
}

// Runs act on the box as soon as the service shows one (drive polls for it).
void WhenABoxShows(QTimer& drive, std::function<void(QMessageBox*)> act) {
    drive.setSingleShot(true);
    QObject::connect(&drive, &QTimer::timeout, [&drive, act] {
        if (QMessageBox* box = ShownBox()) act(box);
        else drive.start(10);
    });
    drive.start(0);
}

enum TDismissal { PressEscape, CloseWindow };

// Shows a box with these buttons and tries to dismiss it without a button;
// when it stays open, presses the button named answer. Returns the service's
// result and whether the box stayed open. A watchdog ends a box that is still
// open after five seconds, so the test never blocks.
std::pair<TModalResult, bool> TryToDismiss(TMsgDlgButtons buttons, TDismissal how, const QString& answer) {
    bool stayedOpen = false;
    QTimer drive;
    WhenABoxShows(drive, [&](QMessageBox* box) {
        if (how == PressEscape) {
            QTest::keyClick(box, Qt::Key_Escape);
        } else if (box->windowHandle()) {
            box->windowHandle()->close();  // what the title bar's close button asks
        } else {
            box->close();
        }
        QCoreApplication::processEvents();
        stayedOpen = box->isVisible();
        if (!stayedOpen) return;
        QAbstractButton* button = ButtonWithText(box, answer);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        if (QMessageBox* box = ShownBox()) {
            ADD_FAILURE() << "the box was still open";
            box->done(QMessageBox::Cancel);
        }
    });
    watchdog.start(5000);
    QtDialogService service;
    const TModalResult result = service.MessageBox({QStringLiteral("Question"), QStringLiteral("Go on?"),
                                                    mtConfirmation, buttons, mrNone});
    return {result, stayedOpen};
}

// Esc and the title bar's close button answer a box only where it has an
// answer for them: Cancel, or the only button. A Yes/No box (and an
// Abort/Retry/Ignore box) stays open until a button is pressed.
TEST(QtMessageBox, EscapeAndCloseDismissOnlyABoxWithCancelOrOneButton) {
    const struct {
        const char* what;
        TMsgDlgButtons buttons;
        bool dismissible;
        TModalResult dismissed;  // the answer when dismissed
    } cases[] = {
        {"Yes/No", mbYesNo, false, mrNone},
        {"Abort/Retry/Ignore", mbAbort | mbRetry | mbIgnore, false, mrNone},
        {"Yes/No/Cancel", mbYesNoCancel, true, mrCancel},
        {"OK/Cancel", mbOKCancel, true, mrCancel},
        {"OK", mbOK, true, mrOk},
    };
    for (const auto& c : cases) {
        for (const TDismissal how : {PressEscape, CloseWindow}) {
            SCOPED_TRACE(testing::Message() << c.what << (how == PressEscape ? ", Esc" : ", close"));
            const QString answer = (c.buttons & mbYes) ? QStringLiteral("&Yes") : QStringLiteral("&Abort");
            const auto [result, stayedOpen] = TryToDismiss(c.buttons, how, answer);
            EXPECT_EQ(stayedOpen, !c.dismissible);
            EXPECT_EQ(result, c.dismissible ? c.dismissed : (c.buttons & mbYes) ? mrYes : mrAbort);
        }
    }
}

} // namespace

// A box about a program just started stays above that program's windows.
TEST(QtMessageBox, ABoxAskedToStayOnTopIsKeptAboveOtherWindows) {
    for (bool onTop : {false, true}) {
        bool flagged = !onTop;
        QTimer drive;
        WhenABoxShows(drive, [&](QMessageBox* box) {
            flagged = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            box->done(QMessageBox::Ok);
        });
        TMessageBoxRequest request{QStringLiteral("Application Run"), QStringLiteral("Run browser?")};
        request.StayOnTop = onTop;
        QtDialogService().MessageBox(request);
        EXPECT_EQ(flagged, onTop);
    }
}

// A box breaks its lines only at spaces: an address or a path stays whole on
// one line, and no line is wider than the label that shows it.
TEST(QtMessageBox, AnAddressOrAPathIsNeverBrokenInTwo) {
    const QString address = QStringLiteral("\"http://127.0.0.1:8124/\"");
    const QString path = QStringLiteral("/home/someone/Brevanto Vantermill Projects/sales.zqm");
    const QString texts[] = {
        QStringLiteral("No browser could be started. Open the address %1 in a browser.").arg(address),
        QStringLiteral("You can visit it with URL %1 to browse the web pages.\r\nRun browser?").arg(address),
        QStringLiteral("The project file could not be written to the folder of %1 because it is full.").arg(path),
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        QStringList lines;
        int widest = 0, room = 0;
        QTimer drive;
        WhenABoxShows(drive, [&](QMessageBox* box) {
            QCoreApplication::processEvents();
            auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(label, nullptr);
            lines = label->text().split(u'\n');
            const QFontMetrics metrics(label->font());
            for (const QString& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line));
            room = label->contentsRect().width();
            box->buttons().front()->click();
        });
        QtDialogService().MessageBox({QStringLiteral("Application Run"), text, mtInformation, mbOK, mrOk});
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_LE(widest, room) << "the box would break a line itself";
        const QString whole = text.contains(address) ? address : path.section(u' ', 0, 0);
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.contains(whole); }))
            << lines.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(lines.join(u' ').simplified(), QString(text).replace(QStringLiteral("\r\n"), QStringLiteral(" ")).simplified());
    }
}
