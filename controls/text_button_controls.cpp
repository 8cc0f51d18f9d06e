#include "controls/text_button_controls.h"

#include "controls/alignment.h"
#include "controls/shared_palettes.h"
#include "model/kinds/text_button.h"
#include "platform/rtf.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QTextDocument>
#include <QtWidgets/QStyleOptionButton>
#include <QtWidgets/QStylePainter>
#include <algorithm>
#include <initializer_list>

namespace {
Qt::Alignment verticalAlignment(TTextLayout l) {
    switch (l) {
    case tlCenter: return Qt::AlignVCenter;
    case tlBottom: return Qt::AlignBottom;
    default: return Qt::AlignTop;
    }
}

void applyScrollBars(QAbstractScrollArea& area, TScrollStyle s) {
    // a stored scroll bar is always there, as in the platform's text controls
    const bool h = s == ssHorizontal || s == ssBoth, v = s == ssVertical || s == ssBoth;
    area.setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    area.setVerticalScrollBarPolicy(v ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void applyBorder(QFrame& frame, TBorderStyle b) {
    frame.setFrameShape(b == bsSingle ? QFrame::StyledPanel : QFrame::NoFrame);
}

void applyTabStop(QWidget& w, bool tabStop) { w.setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus); }

// The alignment of paragraphs that set none of their own.
void applyDefaultAlignment(QTextDocument& doc, TAlignment a) {
    QTextOption option = doc.defaultTextOption();
    option.setAlignment(HorizontalAlignment(a));
    doc.setDefaultTextOption(option);
}

// The text with its line breaks as the control shows them.
QString shownLines(const QString& stored) {
    QString text = stored;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

QString storedLines(const QString& shown) {
    QString text = shown;
    return text.replace(u'\n', QStringLiteral("\r\n"));
}

// Plain text content: code page 1252 where every character has the same byte
// in Latin-1 and cp1252, otherwise UTF-8 behind a byte order mark; either way
// the rich text loader takes it back as it was.
QByteArray plainTextBytes(const QString& text) {
    const QString lines = storedLines(text);
    for (QChar c : lines)
        if (c.unicode() > 0xFF || (c.unicode() >= 0x80 && c.unicode() < 0xA0))
            return QByteArray("\xEF\xBB\xBF") + lines.toUtf8();
    return lines.toLatin1();
}
} // namespace

// -- memo ------------------------------------------------------------------

TZxMemo::TZxMemo(QWidget* parent) : TZxWidget(parent) {
    // Tab goes to the next control, as in the platform's memo
    setTabChangesFocus(true);
    viewport()->setCursor(Qt::ArrowCursor);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { notifyChange(); });
}

TZxMemo::~TZxMemo() {
    // no change notification may reach the page while the control goes
    disconnect(this, nullptr, nullptr, nullptr);
}

// a new memo shows the arrow, its control's cursor
void TZxMemo::TakeNewObjectDefaults() { ZxObject->Cursor = crArrow; }

void TZxMemo::ApplyProperties() {
    const auto& b = Properties<TZxMemoBlock>();
    ApplyFontAndBackground(*this, b.Font, b.Color);
    setReadOnly(b.ReadOnly);
    setLineWrapMode(b.WordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    applyDefaultAlignment(*document(), b.Alignment);
    applyScrollBars(*this, b.ScrollBars);
    applyBorder(*this, b.BorderStyle);
    applyTabStop(*this, b.TabStop);
    setPlainText(shownLines(b.Lines));
}

void TZxMemo::StoreProperties() {
    auto& b = Properties<TZxMemoBlock>();
    // the stored breaks stay as they were while the text is the same
    const QString shown = toPlainText();
    if (shown != shownLines(b.Lines)) b.Lines = storedLines(shown);
}

// -- rich text -------------------------------------------------------------

TZxRichText::TZxRichText(QWidget* parent) : TZxWidget(parent) {
    setReadOnly(true);
    setFocusPolicy(Qt::ClickFocus);
    viewport()->setCursor(Qt::ArrowCursor);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void TZxRichText::TakeNewObjectDefaults() {
    // a new block already holds its empty document
    ZxObject->Cursor = crArrow;
}

void TZxRichText::ApplyProperties() {
    const auto& b = Properties<TZxRichTextBlock>();
    // the font first: runs without a font of their own take the control's
    ApplyFontAndBackground(*this, b.Font, b.Color);
    QTextDocument& doc = *document();
    // the content is taken as RTF first whatever PlainText says, and as plain
    // text when it is not RTF; bytes that fail both leave the document empty
    bool wasRtf = false;
    if (!LoadRichTextBytes(b.Content, doc, &wasRtf)) doc.clear();
    if (b.PlainText && wasRtf) setPlainText(doc.toPlainText());
    setLineWrapMode(b.WordWrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    applyDefaultAlignment(doc, b.Alignment);
    applyScrollBars(*this, b.ScrollBars);
    applyBorder(*this, b.BorderStyle);
    applyTabStop(*this, b.TabStop);
    // the caret at the start, so the view shows where the text begins (also
    // a long right-aligned line without word wrap)
    moveCursor(QTextCursor::Start);
    loaded_ = DocumentToRtf(doc);
    loadedAsRtf_ = wasRtf;
}

void TZxRichText::StoreProperties() {
    auto& b = Properties<TZxRichTextBlock>();
    const QByteArray now = DocumentToRtf(*document());
    // unchanged text in the form PlainText asks for keeps its stored bytes
    const bool sameForm = b.Content.isEmpty() || loadedAsRtf_ != b.PlainText;
    if (now == loaded_ && sameForm) return;
    b.Content = b.PlainText ? plainTextBytes(toPlainText()) : now;
    loaded_ = now;
    loadedAsRtf_ = !b.PlainText;
}

// -- simple text -----------------------------------------------------------

TZxSimpleText::TZxSimpleText(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);  // an "&" is shown as it is
    setWordWrap(true);
}

void TZxSimpleText::ApplyProperties() {
    const auto& b = Properties<TZxSimpleTextBlock>();
    ApplyFontAndBackground(*this, b.Font, b.Color);
    if (b.Transparent) setAutoFillBackground(false);
    setAlignment(HorizontalAlignment(b.Alignment) | verticalAlignment(b.Layout));
    setText(b.Caption);
}

void TZxSimpleText::StoreProperties() { Properties<TZxSimpleTextBlock>().Caption = text(); }

void TZxSimpleText::paintEvent(QPaintEvent* e) {
    QLabel::paintEvent(e);
    if (DesignLook) DrawDesignFrame(*this);
}

// -- standard button -------------------------------------------------------

TZxStandardButton::TZxStandardButton(QWidget* parent) : TZxWidget(parent) {
    // a focused button answers Enter, as every push button does
    setAutoDefault(true);
}

void TZxStandardButton::ApplyProperties() {
    const auto& b = Properties<TZxStandardButtonBlock>();
    ApplyFont(*this, b.Font);
    caption_ = b.Caption;
    cancel_ = b.Cancel;
    SetDefault(b.Default);
    applyTabStop(*this, b.TabStop);
    wordWrap_ = b.WordWrap;
    updateShownText();
    watchWindow();
}

void TZxStandardButton::StoreProperties() {
    auto& b = Properties<TZxStandardButtonBlock>();
    b.Caption = caption_;
    b.Cancel = cancel_;
    b.Default = default_;
    b.WordWrap = wordWrap_;
}

void TZxStandardButton::SetCaption(const QString& caption) {
    caption_ = caption;
    updateShownText();
}

void TZxStandardButton::SetCancel(bool cancel) { cancel_ = cancel; }

void TZxStandardButton::SetDefault(bool isDefault) {
    default_ = isDefault;
    setDefault(isDefault);
}

void TZxStandardButton::focusOutEvent(QFocusEvent* e) {
    // outside a dialog a push button that loses the focus stops being the
    // default one; the page's default button stays it (and looks it)
    TZxWidget::focusOutEvent(e);
    if (default_ && !isDefault()) setDefault(true);
}

void TZxStandardButton::SetWordWrap(bool wrap) {
    wordWrap_ = wrap;
    updateShownText();
}

bool TZxStandardButton::event(QEvent* e) {
    if (e->type() == QEvent::ParentChange || e->type() == QEvent::Show) watchWindow();
    return TZxWidget::event(e);
}

void TZxStandardButton::watchWindow() {
    QWidget* w = window();
    if (w == watched_) return;
    if (watched_) watched_->removeEventFilter(this);
    watched_ = w;
    // the window sees the keys that its focused control left unhandled
    if (w && w != this) w->installEventFilter(this);
}

bool TZxStandardButton::eventFilter(QObject* watched, QEvent* e) {
    if (watched == watched_ && e->type() == QEvent::KeyPress && isVisible() && isEnabled()) {
        const auto* key = static_cast<QKeyEvent*>(e);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (mods == Qt::NoModifier && ((enter && default_) || (key->key() == Qt::Key_Escape && cancel_))) {
            click();
            return true;
        }
    }
    return TZxWidget::eventFilter(watched, e);
}

void TZxStandardButton::resizeEvent(QResizeEvent* e) {
    TZxWidget::resizeEvent(e);
    if (wordWrap_) updateShownText();
}

void TZxStandardButton::paintEvent(QPaintEvent*) {
    // as QPushButton paints itself, with a shared equal palette: buttons of
    // the same colours, size and state reuse the face the style painted
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.palette = SharedPalette(*this, option.palette);
    painter.drawControl(QStyle::CE_PushButton, option);
}

void TZxStandardButton::updateShownText() {
    if (!wordWrap_) {
        setText(caption_);
        return;
    }
    // break the caption between words to fit the button's content width
    QStyleOptionButton option;
    initStyleOption(&option);
    const int width = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this).width();
    const QFontMetrics metrics(font());
    auto advance = [&](QString line) { return metrics.horizontalAdvance(line.remove(u'&')); };
    QStringList lines;
    QString line;
    for (const QString& word : caption_.split(u' ')) {
        const QString longer = line.isEmpty() ? word : line + u' ' + word;
        if (!line.isEmpty() && advance(longer) > width) {
            lines << line;
            line = word;
        } else {
            line = longer;
        }
    }
    lines << line;
    setText(lines.join(u'\n'));
}

// -- bevel -----------------------------------------------------------------

namespace {
int sign(int v) { return (v > 0) - (v < 0); }

// A polyline in one colour, one pixel wide. As in the platform's line
// drawing each segment stops one pixel short of its end point, so the last
// point of the polyline is left out. The segments here are all horizontal or
// vertical, so each is the run of pixels from its start to just before its end.
void polyline(QPainter& p, const QColor& color, std::initializer_list<QPoint> points) {
    const QPoint* a = points.begin();
    for (const QPoint* b = a + 1; b != points.end(); a = b++) {
        if (*a == *b) continue;
        const QPoint last = *b - QPoint(sign(b->x() - a->x()), sign(b->y() - a->y()));
        const QRect run(QPoint(std::min(a->x(), last.x()), std::min(a->y(), last.y())),
                        QPoint(std::max(a->x(), last.x()), std::max(a->y(), last.y())));
        p.fillRect(run, color);
    }
}

// (left, top, right, bottom): left and top edges in colour a, right and bottom in b.
void bevelRect(QPainter& p, int l, int t, int r, int btm, const QColor& a, const QColor& b) {
    polyline(p, a, {{l, btm}, {l, t}, {r, t}});
    polyline(p, b, {{r, t}, {r, btm}, {l, btm}});
}

void bevelLine(QPainter& p, const QColor& c, int x1, int y1, int x2, int y2) {
    polyline(p, c, {{x1, y1}, {x2, y2}});
}
} // namespace

TZxBevel::TZxBevel(QWidget* parent) : TZxWidget(parent) {}

void TZxBevel::ApplyProperties() { update(); }

void TZxBevel::paintEvent(QPaintEvent*) {
    if (!ZxObject || !ZxObject->Properties) return;
    const auto& b = Properties<TZxBevelBlock>();
    const int w = width(), h = height();
    const QColor highlight = ColorToQColor(b.HighlightColor), shadow = ColorToQColor(b.ShadowColor);
    const QColor& c1 = b.Style == bsLowered ? shadow : highlight;
    const QColor& c2 = b.Style == bsLowered ? highlight : shadow;
    {
        QPainter p(this);
        switch (b.Shape) {
        case bsBox: bevelRect(p, 0, 0, w - 1, h - 1, c1, c2); break;
        case bsFrame:
            bevelRect(p, 1, 1, w - 1, h - 1, c2, c2);
            bevelRect(p, 0, 0, w - 2, h - 2, c1, c1);
            break;
        case bsTopLine:
            bevelLine(p, c1, 0, 0, w, 0);
            bevelLine(p, c2, 0, 1, w, 1);
            break;
        case bsBottomLine:
            bevelLine(p, c1, 0, h - 2, w, h - 2);
            bevelLine(p, c2, 0, h - 1, w, h - 1);
            break;
        case bsLeftLine:
            bevelLine(p, c1, 0, 0, 0, h);
            bevelLine(p, c2, 1, 0, 1, h);
            break;
        case bsRightLine:
            bevelLine(p, c1, w - 2, 0, w - 2, h);
            bevelLine(p, c2, w - 1, 0, w - 1, h);
            break;
        case bsSpacer: break;
        }
    }
    if (DesignLook && b.Shape == bsSpacer) DrawDesignFrame(*this);
}
