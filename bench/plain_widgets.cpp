// The yardstick of the start-up benchmark: a plain Qt Widgets program that
// shows a window with 100 widgets of the same sorts as the benchmark's page
// and quits once the window has been shown.

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>

namespace {
class TQuitOnShow final : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Show) QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return QObject::eventFilter(watched, e);
    }
};
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(800, 600);
    auto* panel = new QFrame(&window);
    panel->setGeometry(0, 0, 800, 600);
    for (int i = 0; i < 99; ++i) {
        QWidget* w = nullptr;
        switch (i % 8) {
        case 0: w = new QLineEdit(QStringLiteral("edit"), panel); break;
        case 1: w = new QPushButton(QStringLiteral("button"), panel); break;
        case 2: w = new QLabel(QStringLiteral("label"), panel); break;
        case 3: w = new QCheckBox(QStringLiteral("check"), panel); break;
        case 4: w = new QComboBox(panel); break;
        case 5: w = new QPlainTextEdit(panel); break;
        case 6: w = new QSpinBox(panel); break;
        default: w = new QListWidget(panel); break;
        }
        w->setGeometry(8 + (i % 6) * 130, 8 + (i / 6) * 34, 120, 30);
    }
    TQuitOnShow quitOnShow;
    window.installEventFilter(&quitOnShow);
    window.show();
    return app.exec();
}
