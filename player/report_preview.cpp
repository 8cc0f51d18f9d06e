/*
 * Builds the preview window in code, wires its buttons to zoom, paging, print and close, and pulls
 * report pages from a generator one per timer tick. PreviewReport takes the generator and starts a
 * zero-interval timer; each tick, GenerateNextPage appends a page to pages_, updates the page
 * counter and the progress, and shows the first page once it arrives. showPage renders the current
 * page at a zoom derived from the viewport size, so resizes re-render in Fit and Width modes.
 * Print generates all remaining pages at once before passing them to PrintPages, and closing stops
 * the timer and cancels the generator.
 */
#include "player/report_preview.h"

#include "model/errors.h"
#include "report/report_painter.h"

#include <QtGui/QCloseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>

namespace {
// The tool bar's 24 x 24 pictures: fit, 100 %, width, first, previous, next,
// last, printer setup, print, close.
QIcon toolIcon(int index) {
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x20, 0x40, 0x80), 2));
    p.setBrush(QColor(0x20, 0x40, 0x80));
    // A left triangle has its tip at x and its base 7 pixels to the right; a right one has its
    // base at x and its tip at x + 7. In both, it spans y 5 to 19.
    const auto triangle = [&](bool left, int x) {
        QPainterPath path;
        if (left) {
            path.moveTo(x + 7, 5);
            path.lineTo(x, 12);
            path.lineTo(x + 7, 19);
        } else {
            path.moveTo(x, 5);
            path.lineTo(x + 7, 12);
            path.lineTo(x, 19);
        }
        path.closeSubpath();
        p.drawPath(path);
    };
    switch (index) {
    case 0: p.setBrush(Qt::white); p.drawRect(6, 3, 12, 18); break;
    case 1: p.setFont(QFont(QStringLiteral("Tahoma"), 7, QFont::Bold)); p.drawText(QRect(0, 0, 24, 24), Qt::AlignCenter, QStringLiteral("1:1")); break;
    case 2: p.setBrush(Qt::white); p.drawRect(2, 6, 20, 12); break;
    // A bar at x 6 and a left triangle with its tip at 9 and its base at 16 make "first page";
    // index 9 and any other value fall to the default cross.
    case 3: p.drawLine(6, 5, 6, 19); triangle(true, 9); break;
    case 4: triangle(true, 8); break;
    case 5: triangle(false, 9); break;
    case 6: triangle(false, 8); p.drawLine(18, 5, 18, 19); break;
    case 7: p.setBrush(Qt::white); p.drawRect(4, 9, 16, 9); p.drawLine(8, 5, 16, 5); break;
    case 8: p.setBrush(Qt::white); p.drawRect(4, 9, 16, 9); p.drawRect(7, 4, 10, 5); break;
    default: p.drawLine(6, 6, 18, 18); p.drawLine(18, 6, 6, 18); break;
    }
    return QIcon(pixmap);
}
} // namespace

TRepPreviewForm::TRepPreviewForm() : QWidget(nullptr, Qt::Window) {
    // Closing deletes the window, so ShowReportPreview's caller must not keep its pointer past
    // close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Report Preview"));
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setIconSize(QSize(24, 24));
    layout->addWidget(ToolBar1);
    // The lambda returns the new button so the zoom loop can chain setCheckable onto it.
    const auto button = [&](QToolButton*& target, const char* name, const char* hint, int image) {
        target = new QToolButton(ToolBar1);
        target->setObjectName(QString::fromLatin1(name));
        target->setToolTip(QString::fromLatin1(hint));
        target->setIcon(toolIcon(image));
        target->setAutoRaise(true);
        ToolBar1->addWidget(target);
        return target;
    };
    ToolBar1->addSeparator();  // ToolButton15
    // A QButtonGroup is exclusive by default, so checking one zoom button in SetZoom unchecks the
    // other two.
    auto* zoomGroup = new QButtonGroup(this);
    for (auto [b, name, hint, image] : {std::tuple{&ToolButton1, "ToolButton1", "Zoom to fit", 0},
                                        std::tuple{&ToolButton2, "ToolButton2", "100%", 1},
                                        std::tuple{&ToolButton3, "ToolButton3", "Zoom to width", 2}}) {
        button(*b, name, hint, image)->setCheckable(true);
        zoomGroup->addButton(*b);
    }
    ToolButton1->setChecked(true);
    ToolBar1->addSeparator();  // ToolButton11
    button(ToolButton4, "ToolButton4", "First page", 3);
    button(ToolButton5, "ToolButton5", "Previous page", 4);
    button(ToolButton6, "ToolButton6", "Next page", 5);
    button(ToolButton7, "ToolButton7", "Last page", 6);
    ToolBar1->addSeparator();  // ToolButton12
    // printer setup and print are hidden, as the window was designed
    button(ToolButton8, "ToolButton8", "Printer setup", 7);
    button(ToolButton9, "ToolButton9", "Print", 8);
    // A widget added to a QToolBar is shown through its wrapping action, so it is hidden by
    // finding that action and hiding it rather than the widget.
    for (QToolButton* hidden : {ToolButton8, ToolButton9})
        for (QAction* a : ToolBar1->actions())
            if (ToolBar1->widgetForAction(a) == hidden) a->setVisible(false);

    // the status area: page info, progress text, progress bar
    auto* status = new QWidget(ToolBar1);
    status->setObjectName(QStringLiteral("ScrollBox1"));
    // After the margins and the two 113-pixel labels, the progress bar (stretch 1) takes the rest
    // of the 325 pixels.
    status->setFixedWidth(325);
    auto* statusLayout = new QHBoxLayout(status);
    statusLayout->setContentsMargins(2, 0, 2, 0);
    Label1 = new QLabel(status);
    Label2 = new QLabel(status);
    for (QLabel* l : {Label1, Label2}) {
        l->setFixedWidth(113);
        l->setAlignment(Qt::AlignCenter);
        statusLayout->addWidget(l);
    }
    ProgressBar1 = new QProgressBar(status);
    ProgressBar1->setTextVisible(false);
    statusLayout->addWidget(ProgressBar1, 1);
    ToolBar1->addWidget(status);
    ToolBar1->addSeparator();  // ToolButton16
    button(ToolButton10, "ToolButton10", "Close", 9);
    ToolBar1->addSeparator();  // ToolButton13

    QRPreview1 = new QScrollArea(this);
    QRPreview1->setObjectName(QStringLiteral("QRPreview1"));
    QRPreview1->setAlignment(Qt::AlignCenter);
    QRPreview1->setBackgroundRole(QPalette::Dark);
    pageView_ = new QLabel;
    // The label is created without a parent; setWidget hands it to the scroll area, which then
    // owns it.
    QRPreview1->setWidget(pageView_);
    layout->addWidget(QRPreview1, 1);

    connect(ToolButton1, &QToolButton::clicked, this, [this] { SetZoom(TZoom::Fit); });
    connect(ToolButton2, &QToolButton::clicked, this, [this] { SetZoom(TZoom::Full); });
    connect(ToolButton3, &QToolButton::clicked, this, [this] { SetZoom(TZoom::Width); });
    connect(ToolButton4, &QToolButton::clicked, this, [this] { SetPageNumber(1); });
    // Previous and Next may ask for page 0 or PageCount + 1; SetPageNumber clamps both.
    connect(ToolButton5, &QToolButton::clicked, this, [this] { SetPageNumber(pageNumber_ - 1); });
    connect(ToolButton6, &QToolButton::clicked, this, [this] { SetPageNumber(pageNumber_ + 1); });
    connect(ToolButton7, &QToolButton::clicked, this, [this] { SetPageNumber(PageCount); });
    connect(ToolButton9, &QToolButton::clicked, this, [this] { Print(); });
    connect(ToolButton10, &QToolButton::clicked, this, [this] { close(); });

    // A zero interval fires whenever the event loop is idle, so generation runs one page per turn
    // and the window stays responsive.
    GenerationTimer.setInterval(0);
    connect(&GenerationTimer, &QTimer::timeout, this, [this] { GenerateNextPage(); });
}

TRepPreviewForm::~TRepPreviewForm() = default;

void TRepPreviewForm::PreviewReport(std::unique_ptr<TReportGenerator> generator) {
    generator_ = std::move(generator);
    PageCount = 0;
    pageNumber_ = 1;
    showMaximized();
    // No page exists yet, so this only checks the Fit button and clears the view; GenerateNextPage
    // shows the first page when it arrives.
    SetZoom(TZoom::Fit);
    ShowPageInfo();
    GenerationTimer.start();
}

void TRepPreviewForm::GenerateNextPage() {
    // After Abandon the generator is gone, so later ticks and Print's loop do nothing.
    if (!generator_) return;
    TReportPage page;
    if (generator_->NextPage(page)) {
        pages_.push_back(std::move(page));
        QRPreview1PageAvailable(static_cast<int>(pages_.size()));
        // Once the generator reports it is finished, the progress shows 100 whatever Progress
        // returns.
        QRPreview1ProgressUpdate(generator_->Finished() ? 100 : generator_->Progress());
        // Only the first page is shown automatically; later pages raise the count without moving
        // the view.
        if (pages_.size() == 1) showPage();
        return;
    }
    // NextPage giving no page ends the generation for good: the timer stops and the progress reads
    // 100.
    GenerationTimer.stop();
    QRPreview1ProgressUpdate(100);
}

void TRepPreviewForm::Print() {
    if (generator_)
        while (!generator_->Finished()) {
            const size_t before = pages_.size();
            GenerateNextPage();
            // A call that adds no page ends the loop, so Print cannot spin when NextPage gives
            // nothing while Finished stays false.
            if (pages_.size() == before) break;
        }
    QString error;
    // With no PrintPages set, nothing is printed and no error is shown.
    if (PrintPages && !PrintPages(pages_, error)) ShowErrorMessage(error);
}

void TRepPreviewForm::Abandon() {
    GenerationTimer.stop();
    generator_.reset();
}

void TRepPreviewForm::QRPreview1PageAvailable(int pageNum) {
    PageCount = pageNum;
    ShowPageInfo();
}

void TRepPreviewForm::QRPreview1ProgressUpdate(int progress) {
    // For example, 42 gives "Loading... (42%)" and 100 gives "Loaded (100%)".
    Label2->setText(progress == 100 ? QStringLiteral("Loaded (%1%)").arg(progress)
                                    : QStringLiteral("Loading... (%1%)").arg(progress));
    ProgressBar1->setValue(progress);
}

void TRepPreviewForm::ShowPageInfo() {
    Label1->setText(QStringLiteral("Page %1 of %2").arg(pageNumber_).arg(PageCount));
}

void TRepPreviewForm::SetPageNumber(int page) {
    // the page shown stays within the pages generated so far
    pageNumber_ = std::clamp(page, 1, std::max(1, PageCount));
    showPage();
    ShowPageInfo();
}

void TRepPreviewForm::SetZoom(TZoom zoom) {
    zoomMode_ = zoom;
    (zoom == TZoom::Fit ? ToolButton1 : zoom == TZoom::Full ? ToolButton2 : ToolButton3)->setChecked(true);
    showPage();
}

void TRepPreviewForm::showPage() {
    if (pages_.empty() || pageNumber_ > static_cast<int>(pages_.size())) {
        pageView_->clear();
        return;
    }
    const TReportPage& page = pages_[static_cast<size_t>(pageNumber_ - 1)];
    // 16 pixels are kept back for the scroll bars and the frame.
    const QSize room = QRPreview1->viewport()->size() - QSize(16, 16);
    switch (zoomMode_) {
    // 96 screen pixels per inch over 72 points per inch, so a 595-point-wide page is drawn about
    // 793 pixels wide.
    case TZoom::Full: zoom_ = 96.0 / 72.0; break;
    case TZoom::Width: zoom_ = std::max(0.05, room.width() / page.Size.width()); break;
    case TZoom::Fit:
        // For example, a room of 800 x 600 and a 595 x 842 page give ratios 1.34 and 0.71, so Fit
        // takes 0.71. The 0.05 floor keeps a tiny viewport from yielding a zero or negative zoom.
        zoom_ = std::max(0.05, std::min(room.width() / page.Size.width(), room.height() / page.Size.height()));
        break;
    }
    const QImage image = RenderReportPage(page, zoom_);
    pageView_->setPixmap(QPixmap::fromImage(image));
    pageView_->resize(image.size());
}

void TRepPreviewForm::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // Full zoom does not depend on the viewport, so a resize leaves its image as it is.
    if (zoomMode_ != TZoom::Full) showPage();
}

void TRepPreviewForm::closeEvent(QCloseEvent* e) {
    // a generation still running stops; the window then frees itself
    GenerationTimer.stop();
    // The generator is cancelled before the base handler runs, and the window is then deleted
    // along with generator_.
    if (generator_) generator_->Cancel();
    QWidget::closeEvent(e);
}

TRepPreviewForm* ShowReportPreview(std::unique_ptr<TReportGenerator> generator) {
    // The window frees itself on close, so the returned pointer is valid only until then.
    auto* form = new TRepPreviewForm;
    form->PreviewReport(std::move(generator));
    return form;
}
