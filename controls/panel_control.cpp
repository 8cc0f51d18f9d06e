#include "controls/panel_control.h"

#include "model/globals.h"
#include "model/gradients.h"
#include "model/object_text.h"

#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <algorithm>

namespace {
// The pixels of a line-to from (x0, y) to (x1, y): the end point is left out.
void hLine(QPainter& p, int x0, int x1, int y, const QColor& c) {
    if (x0 == x1) return;
    const int from = x0 < x1 ? x0 : x1 + 1;
    const int to = x0 < x1 ? x1 - 1 : x0;
    p.fillRect(QRect(QPoint(from, y), QPoint(to, y)), c);
}

// The pixels of a line-to from (x, y0) to (x, y1): the end point is left out.
void vLine(QPainter& p, int x, int y0, int y1, const QColor& c) {
    if (y0 == y1) return;
    const int from = y0 < y1 ? y0 : y1 + 1;
    const int to = y0 < y1 ? y1 - 1 : y0;
    p.fillRect(QRect(QPoint(x, from), QPoint(x, to)), c);
}

// The outline of the rectangle left..right-1 by top..bottom-1.
void outline(QPainter& p, int left, int top, int right, int bottom, const QColor& c) {
    hLine(p, left, right, top, c);
    hLine(p, left, right, bottom - 1, c);
    vLine(p, left, top, bottom, c);
    vLine(p, right - 1, top, bottom, c);
}

void pixel(QPainter& p, int x, int y, const QColor& c) { p.fillRect(x, y, 1, 1, c); }

QColor rgb(TColor c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// The DrawGradient style of a gradient.
int gradientStyleNumber(TGradientStyle style) {
    switch (style) {
    case gsTopBottom: return 1;
    case gsBottomTop: return 2;
    case gsLeftRight: return 3;
    case gsRightLeft: return 4;
    case gsMiddleTopBottom: return 5;
    case gsMiddleLeftRight: return 7;
    case gsTopBottomMiddle: return 6;
    case gsLeftRightMiddle: return 8;
    default: return 1;
    }
}
} // namespace

TPanelBack::TPanelBack(TZxPanel* panel, QWidget* parent) : QWidget(parent), panel_(panel) {
    // the move notification fires without a button held, too
    setMouseTracking(true);
}

TPanelBack::~TPanelBack() = default;

void TPanelBack::LoadFields(const TPanelBackFields& fields) {
    f_ = fields;
    update();
}

void TPanelBack::SetPicture(const TPicture& v) {
    if (v.SharedGraphic() == f_.Picture.SharedGraphic()) return;
    f_.Picture = v;
    update();
}

TColor TPanelBack::backgroundColor() const { return panel_ ? panel_->Color() : clBtnFace; }

void TPanelBack::paintBackground(QPainter& p, int w, int h) const {
    if (f_.GradientStyle == gsNone)
        p.fillRect(0, 0, w, h, ColorToQColor(backgroundColor()));
    else
        DrawGradient(p, gradientStyleNumber(f_.GradientStyle), backgroundColor(), f_.GradientColor, 0, 0, w, h);
}

void TPanelBack::paintPicture(QPainter& p, int w, int h) const {
    if (!f_.Picture.HasGraphic()) return;
    const QImage image = f_.Picture.Image();
    const int gw = image.width(), gh = image.height();
    if (gw <= 0 || gh <= 0) return;  // a format that cannot be shown here
    switch (f_.BackImageStyle) {
    case psNormal: p.drawImage(0, 0, image); break;
    case psCenter: p.drawImage((w - gw) / 2, (h - gh) / 2, image); break;
    case psStretch: p.drawImage(QRect(0, 0, w, h), f_.Picture.ImageAt(QSize(w, h))); break;
    case psTile:
        // copies at (gw * i, gh * j) for i = 0 .. w div gw, j = 0 .. h div gh, in one
        // textured fill anchored at (0, 0) rather than one draw per copy
        p.fillRect(QRect(0, 0, gw * (w / gw + 1), gh * (h / gh + 1)), QBrush(image));
        break;
    case psAutoSize: break;
    }
}

void TPanelBack::paintGrid(QImage& image) const {
    if (GridSizeX <= 0 || GridSizeY <= 0 || image.format() != QImage::Format_RGB32) return;
    const QRgb black = qRgb(0, 0, 0);
    for (int y = 0; y < image.height(); y += GridSizeY) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); x += GridSizeX) line[x] = black;
    }
}

void TPanelBack::drawBorder(QPainter& p, int w, int h) const {
    TColor a = f_.HighlightColor, b = f_.HighlightColor;
    if (f_.BorderStyle == pbbsRaised) b = f_.ShadowColor;
    if (f_.BorderStyle == pbbsLowered) a = f_.ShadowColor;
    a = SysColorToRGB(a);
    b = SysColorToRGB(b);
    const TColor corner = RGB((GetRValue(a) + GetRValue(b)) / 2, (GetGValue(a) + GetGValue(b)) / 2,
                              (GetBValue(a) + GetBValue(b)) / 2);
    const QColor ca = rgb(a), cb = rgb(b), cc = rgb(corner);
    const bool relief = f_.BorderStyle != pbbsFlat;
    switch (f_.Border) {
    case pbbNone: break;
    case pbbBox:
        vLine(p, 0, h - 1, 0, ca);
        hLine(p, 0, w - 1, 0, ca);
        vLine(p, w - 1, 0, h - 1, cb);
        hLine(p, w - 1, 0, h - 1, cb);
        pixel(p, 0, h - 1, cc);
        pixel(p, w - 1, 0, cc);
        break;
    case pbbFrame:
        outline(p, 1, 1, w, h, cb);
        if (relief) outline(p, 0, 0, w - 1, h - 1, ca);
        break;
    case pbbLeftLine:
        vLine(p, 0, 0, h, ca);
        if (relief) {
            vLine(p, 1, 0, h, cb);
            pixel(p, 1, 0, cc);
            pixel(p, 0, h - 1, cc);
        }
        break;
    case pbbTopLine:
        hLine(p, 0, w, 0, ca);
        if (relief) {
            hLine(p, 0, w, 1, cb);
            pixel(p, 0, 1, cc);
            pixel(p, w - 1, 0, cc);
        }
        break;
    case pbbRightLine:
        vLine(p, w - 2, 0, h, ca);
        if (relief) {
            vLine(p, w - 1, 0, h, cb);
            pixel(p, w - 1, 0, cc);
            pixel(p, w - 2, h - 1, cc);
        }
        break;
    case pbbBottomLine:
        hLine(p, 0, w, h - 2, ca);
        if (relief) {
            hLine(p, 0, w, h - 1, cb);
            pixel(p, 0, h - 1, cc);
            pixel(p, w - 1, h - 2, cc);
        }
        break;
    }
}

void TPanelBack::paintEvent(QPaintEvent*) {
    const int w = width(), h = height();
    QPainter p(this);
    if (paintGrid_) {
        if (!bmpForGrid_) bmpForGrid_ = std::make_unique<QImage>();
        // the design surface repaints often while the mouse moves: show the cache
        if (!UseCachedGrid) {
            *bmpForGrid_ = QImage(std::max(w, 0), std::max(h, 0), QImage::Format_RGB32);
            if (!bmpForGrid_->isNull()) {
                bmpForGrid_->fill(Qt::white);
                {
                    QPainter bp(bmpForGrid_.get());
                    paintBackground(bp, w, h);
                    paintPicture(bp, w, h);
                }
                paintGrid(*bmpForGrid_);
            }
        }
        // caption and border stay hidden under the grid
        p.drawImage(0, 0, *bmpForGrid_);
        return;
    }
    paintBackground(p, w, h);
    paintPicture(p, w, h);
    if (!f_.Caption.isEmpty())
        DrawObjectText(p, f_.Caption, font(), palette().color(QPalette::WindowText), f_.Alignment, f_.Layout, true,
                       rect(), layoutDirection() == Qt::RightToLeft);
    if (f_.Border != pbbNone) drawBorder(p, w, h);
}

namespace {
TMouseState mouseState(const QMouseEvent& e, bool doubleClick = false) {
    return TMouseState{e.button(), e.buttons(), e.modifiers(), doubleClick, e.position().toPoint()};
}
} // namespace

void TPanelBack::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) leftPressed_ = true;
    if (OnMouseDown) OnMouseDown(this, mouseState(*e));
}

void TPanelBack::mouseReleaseEvent(QMouseEvent* e) {
    // a left press released over the painter is a click, reported before the
    // release; a disabled panel raises no click
    if (e->button() == Qt::LeftButton && leftPressed_) {
        leftPressed_ = false;
        if (isEnabled() && rect().contains(e->position().toPoint()) && OnClick) OnClick(this);
    }
    if (OnMouseUp) OnMouseUp(this, mouseState(*e));
}

void TPanelBack::mouseDoubleClickEvent(QMouseEvent* e) {
    // the second press of a double click: no click follows its release
    leftPressed_ = false;
    if (isEnabled() && e->button() == Qt::LeftButton && OnDblClick) OnDblClick(this);
    if (OnMouseDown) OnMouseDown(this, mouseState(*e, true));
}

bool TPanelBack::event(QEvent* e) {
    // a disabled panel reports the mouse as every other control does, and
    // the page decides what a disabled object runs: the widget's own
    // handling would drop it
    if (!isEnabled()) {
        const auto mouse = [e] { return static_cast<QMouseEvent*>(e); };
        switch (e->type()) {
        case QEvent::MouseButtonPress: mousePressEvent(mouse()); return true;
        case QEvent::MouseButtonRelease: mouseReleaseEvent(mouse()); return true;
        case QEvent::MouseButtonDblClick: mouseDoubleClickEvent(mouse()); return true;
        case QEvent::MouseMove: mouseMoveEvent(mouse()); return true;
        default: break;
        }
    }
    return QWidget::event(e);
}

void TPanelBack::mouseMoveEvent(QMouseEvent* e) {
    if (OnMouseMove) OnMouseMove(this, mouseState(*e));
}

TZxPanel::TZxPanel(QWidget* parent) : TZxWidget(parent) {
    setMinimumSize(1, 1);
    resize(193, 193);
    client_ = new QWidget(this);
    panelBack_ = new TPanelBack(this, client_);
    panelBack_->lower();  // the children made later lie above the background
    panelBack_->OnClick = [this](QWidget*) {
        if (OnClick) OnClick(this);
    };
    panelBack_->OnDblClick = [this](QWidget*) {
        if (OnDblClick) OnDblClick(this);
    };
    panelBack_->OnMouseDown = [this](QWidget*, const TMouseState& m) {
        if (OnMouseDown) OnMouseDown(this, m);
    };
    panelBack_->OnMouseUp = [this](QWidget*, const TMouseState& m) {
        if (OnMouseUp) OnMouseUp(this, m);
    };
    panelBack_->OnMouseMove = [this](QWidget*, const TMouseState& m) {
        if (OnMouseMove) OnMouseMove(this, m);
    };
    ApplyFontAndBackground(*this, font_, color_);
    setFrameStyle(QFrame::NoFrame);
    placeClient();
}

TZxPanel::~TZxPanel() {
    // nothing of the painter may reach the page while the panel goes
    panelBack_->OnClick = nullptr;
    panelBack_->OnDblClick = nullptr;
    panelBack_->OnMouseDown = nullptr;
    panelBack_->OnMouseUp = nullptr;
    panelBack_->OnMouseMove = nullptr;
}

void TZxPanel::ApplyProperties() {
    const auto& b = Properties<TZxPanelBlock>();
    panelBack_->LoadFields(b.Back);
    SetColor(b.Color);
    SetBorderStyle(b.BorderStyle);
    SetFont(b.Font);
}

void TZxPanel::StoreProperties() {
    auto& b = Properties<TZxPanelBlock>();
    b.Back = panelBack_->Fields();
    b.Color = color_;
    b.BorderStyle = borderStyle_;
    b.Font = font_;
}

void TZxPanel::SetColor(TColor color) {
    if (color == color_) return;
    color_ = color;
    ApplyBackground(*this, color);
    panelBack_->update();
}

void TZxPanel::SetBorderStyle(TBorderStyle style) {
    if (style == borderStyle_) return;
    borderStyle_ = style;
    if (style == bsSingle) {
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(1);
    } else {
        setFrameStyle(QFrame::NoFrame);
    }
    placeClient();
    update();
}

void TZxPanel::SetFont(const TFont& font) {
    font_ = font;
    ApplyFont(*this, font);  // the painter takes the panel's font for its caption
    panelBack_->update();
}

void TZxPanel::placeClient() {
    const QRect r = contentsRect();
    client_->setGeometry(r);
    panelBack_->setGeometry(0, 0, r.width(), r.height());
}

void TZxPanel::resizeEvent(QResizeEvent* e) {
    TZxWidget::resizeEvent(e);
    placeClient();
}

void TZxPanel::paintEvent(QPaintEvent*) {
    // the single border: one pixel in the window-frame colour around the client area
    if (borderStyle_ != bsSingle) return;
    QPainter p(this);
    p.setPen(ColorToQColor(clWindowFrame));
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
