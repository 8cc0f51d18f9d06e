/*
 * Builds the what's-new dialog in code and runs it through ShowTips. The version stored under
 * SYSTEM/Version in the settings file decides whether the dialog is shown and whether the check
 * box appears. Tips.rtf beside the executable supplies the text, and unchecking the box before
 * closing records the running version. The free ShowTips makes the dialog on the stack for a
 * single call.
 */
#include "designer/whats_new_window.h"

#include "catalogue/ini_file.h"
#include "designer/modal_runner.h"
#include "designer/product_header.h"
#include "model/globals.h"
#include "platform/colors.h"
#include "platform/rtf.h"

#include <QtCore/QFile>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QVBoxLayout>

namespace {
// The settings section and key that hold the program version last acknowledged by the user.
const QString kSystemSection = QStringLiteral("SYSTEM");
const QString kVersionKey = QStringLiteral("Version");
} // namespace

TTipsForm::TTipsForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("What's New?"));
    setFixedSize(kWidth, kHeight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);

    auto* panel = new QFrame(this);
    panel->setAutoFillBackground(true);
    QPalette info = panel->palette();
    // The panel takes the tooltip background colour through its own palette.
    info.setColor(QPalette::Window, ColorToQColor(clInfoBk));
    panel->setPalette(info);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(24, 8, 16, 12);
    auto* heading = new QHBoxLayout;
    Image1 = new QLabel(panel);
    Image1->setFixedSize(32, 32);
    heading->addWidget(Image1);
    auto* title = new QLabel(QStringLiteral("What's New?"), panel);
    QFont big = title->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    title->setFont(big);
    heading->addWidget(title, 1);
    panelLayout->addLayout(heading);
    auto* line = new QFrame(panel);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    panelLayout->addWidget(line);
    RichEdit1 = new QTextEdit(panel);
    RichEdit1->setReadOnly(true);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    panelLayout->addWidget(RichEdit1, 1);
    layout->addWidget(panel, 1);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(16, 0, 16, 0);
    CheckBox1 = new QCheckBox(QStringLiteral("Show this on startup"), this);
    // Starts checked, so closing without touching it records nothing and the window comes back
    // next time.
    CheckBox1->setChecked(true);
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setDefault(true);
    Button1->setMinimumWidth(75);
    row->addWidget(CheckBox1);
    row->addStretch(1);
    row->addWidget(Button1);
    layout->addLayout(row);
    // OK is both the default and the cancel key: Escape closes as it does
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
}

void TTipsForm::ShowTips(bool CheckNewVersion) {
    Image1->setPixmap(ApplicationIcon().pixmap(32, 32));
    const QString stored = TIniFile(IniFileName).ReadString(kSystemSection, kVersionKey, QString());
    // Without CheckNewVersion the window is shown even for the recorded version, but with the box
    // hidden, so nothing is written.
    if (CheckNewVersion && stored == ProgramVersion) return;
    CheckBox1->setVisible(stored != ProgramVersion);
    QFile tips(ExeDir + QStringLiteral("/Tips.rtf"));
    // A missing or unreadable file, or text that cannot be loaded, ends the call silently without
    // recording the version.
    if (!tips.open(QIODevice::ReadOnly)) return;
    if (!LoadRichTextBytes(tips.readAll(), *RichEdit1->document())) return;
    RunModal(*this);
    // isHidden is used rather than isVisible because the dialog is hidden after the modal run, and
    // isVisible would then be false even for a box that was shown.
    if (!CheckBox1->isHidden() && !CheckBox1->isChecked())
        TIniFile(IniFileName).WriteString(kSystemSection, kVersionKey, ProgramVersion);
}

void ShowTips(bool CheckNewVersion) {
    TTipsForm form;
    form.ShowTips(CheckNewVersion);
}
