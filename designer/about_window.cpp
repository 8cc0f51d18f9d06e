/*
 * Builds a fixed-size about dialog. A 65-pixel white header strip, placed by absolute geometry,
 * holds a gradient, the application icon and an outlined, centred title. Below it a vertical
 * layout holds the version group, a contact group of clickable links and a right-aligned OK button
 * that accepts the dialog. The free ShowAbout makes a parentless dialog on the stack and runs it
 * modally, so it is destroyed once that call returns.
 */
#include "designer/about_window.h"

#include "designer/modal_runner.h"
#include "designer/product_header.h"
#include "model/application.h"
#include "model/globals.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {
// The maker's contacts, under a domain reserved for examples.
const char* const kWebSite = "https://www.example.com/vantermill/";
const char* const kSupportAddress = "support@example.com";
} // namespace

TAboutForm::TAboutForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("About ") + ApplicationTitle());
    setFixedSize(kWidth, kHeight);

    auto* strip = new QWidget(this);
    strip->setGeometry(0, 0, kWidth, 65);
    strip->setAutoFillBackground(true);
    // The strip fills its background from its own palette, so setting the Window role to white
    // gives the white that shows behind the gradient.
    QPalette white = strip->palette();
    white.setColor(QPalette::Window, Qt::white);
    strip->setPalette(white);
    auto* gradient = new THeaderGradient(strip);
    gradient->setGeometry(0, 0, kWidth, 65);
    auto* icon = new QLabel(strip);
    icon->setGeometry(61, 10, 32, 32);
    icon->setPixmap(ApplicationIcon().pixmap(32, 32));
    AALabel1 = new TOutlinedLabel(QStringLiteral("   Vantermill"), HeaderTitleFont(), strip);
    AALabel1->setGeometry(0, 0, kWidth, 65);
    AALabel1->SetOutline(true);
    AALabel1->SetAlignment(Qt::AlignCenter);

    auto* body = new QWidget(this);
    // The body takes the height left under the header: 405 - 65 = 340 pixels.
    body->setGeometry(0, 65, kWidth, kHeight - 65);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(16, 12, 16, 12);

    auto* product = new QGroupBox(QStringLiteral("Product Information"), body);
    auto* productLayout = new QVBoxLayout(product);
    Label1 = new QLabel(QStringLiteral("Version: ") + ProgramVersion, product);
    productLayout->addWidget(Label1);
    layout->addWidget(product);

    auto* contacts = new QGroupBox(QStringLiteral("Contact"), body);
    auto* contactsLayout = new QVBoxLayout(contacts);
    // The URL and the visible text are HTML-escaped before going into the anchor, but the caption
    // is inserted as is; with rich text and external links on, a click hands the address to the
    // system.
    auto link = [contacts](const QString& caption, const QString& url, const QString& text) {
        auto* label = new QLabel(QStringLiteral("%1 <a href=\"%2\">%3</a>").arg(caption, url.toHtmlEscaped(), text.toHtmlEscaped()),
                                 contacts);
        label->setTextFormat(Qt::RichText);
        label->setOpenExternalLinks(true);
        return label;
    };
    contactsLayout->addWidget(link(QStringLiteral("Web site:"), QString::fromLatin1(kWebSite), QString::fromLatin1(kWebSite)));
    // The link's target gets the mailto: scheme, while its visible text stays the bare address.
    contactsLayout->addWidget(link(QStringLiteral("E-mail:"), QStringLiteral("mailto:") + QString::fromLatin1(kSupportAddress),
                                   QString::fromLatin1(kSupportAddress)));
    layout->addWidget(contacts);
    // The stretch pushes the OK row to the bottom of the body.
    layout->addStretch(1);

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    Button1 = new QPushButton(QStringLiteral("&OK"), body);
    // As the default button, OK is pressed by Enter, and its click accepts the dialog, which ends
    // the modal run.
    Button1->setDefault(true);
    Button1->setMinimumWidth(75);
    row->addWidget(Button1);
    layout->addLayout(row);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
}

void TAboutForm::ShowAbout() { RunModal(*this); }

void ShowAbout() {
    TAboutForm form;
    form.ShowAbout();
}
