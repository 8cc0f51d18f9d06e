/*
 * Builds the object palette as a tool bar of exclusive check buttons: the selection arrow first,
 * then one button per PaletteEntries entry. The tool bar sits in a scroll area without scroll
 * bars, between two auto-repeating arrow buttons that move it by kScrollStep pixels. Each kind's
 * button is kept in buttons_ together with its tool-bar action. DoPalette uses that list to hide
 * kinds in web projects, and ArmedKind and Button use it for lookups. The arrows are enabled from
 * the horizontal scroll bar's range and value, refreshed whenever either changes, on resize, and
 * after the visible set changes.
 */
#include "designer/object_palette.h"

#include "designer/kind_icons.h"
#include "model/kind_block.h"

#include <QtGui/QPainter>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <algorithm>

namespace {

// The button box is a little larger than the 24-pixel icon. Its height plus 4 gives the palette's
// fixed height of 34.
constexpr QSize kButtonSize(31, 30);
constexpr QSize kIconSize(24, 24);

// The selection arrow: a mouse pointer.
QIcon SelectIcon() {
    QPixmap pixmap(kIconSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Points are in pixels of the 24 by 24 pixmap: the tip is at (7, 3) and the tail reaches down
    // to y 21.5.
    const QPolygonF arrow = QPolygonF() << QPointF(7, 3) << QPointF(7, 19) << QPointF(11, 15.5) << QPointF(14, 21.5)
                                        << QPointF(16.5, 20.3) << QPointF(13.5, 14.5) << QPointF(18.5, 14.5);
    p.setPen(QPen(QColor(0x20, 0x20, 0x20), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawPolygon(arrow);
    return QIcon(pixmap);
}

// Every palette button is checkable, never takes focus and has the fixed box size; only the icon
// differs.
QToolButton* NewButton(QWidget* parent, const QIcon& icon) {
    auto* b = new QToolButton(parent);
    b->setCheckable(true);
    b->setAutoRaise(true);
    b->setFixedSize(kButtonSize);
    b->setIconSize(kIconSize);
    b->setIcon(icon);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

// Built once on first call and kept for the process; its order is the buttons' left-to-right
// order.
const std::vector<TPaletteEntry>& PaletteEntries() {
    static const std::vector<TPaletteEntry> entries = {
        // containers
        {otPanel, "Panel (Container)"}, {otTabNotebook, "TabNotebook (Container)"},
        {otGroupBox, "GroupBox (Container)"}, {otScrollBox, "ScrollBox (Container)"}, {otSplitter, "Splitter"},
        // basic
        {otStandardButton, "Button"}, {otImageButton, "ImageButton"}, {otSimpleText, "Label"}, {otImage, "Image"},
        {otBevel, "Bevel"},
        // drawn and fading
        {otFadeButton, "FadeButton"}, {otLabel, "FadeLabel"}, {otText, "Text"}, {otShape, "Shape"},
        {otBalloon, "Balloon"}, {otNote, "Note"}, {otSlideShow, "SlideShow"},
        // input
        {otEdit, "Edit"}, {otCheckBox, "CheckBox"}, {otRadioButton, "RadioButton"}, {otMaskEdit, "MaskEdit"},
        {otSpinEdit, "SpinEdit"}, {otDateTimePicker, "DateTimePicker"}, {otListBox, "ListBox"},
        {otComboBox, "ComboBox"}, {otMemo, "Memo"}, {otRichText, "RichText"}, {otScrollBar, "ScrollBar"},
        {otTrackBar, "TrackBar"}, {otProgressBar, "ProgressBar"}, {otMonthCalendar, "MonthCalendar"},
        {otColorBox, "ColorBox"}, {otTreeView, "TreeView"}, {otListView, "ListView"},
        // media and non-visual
        {otWebBrowser, "WebBrowser"}, {otMediaPlayer, "MediaPlayer"}, {otFlashPlayer, "FlashPlayer"},
        {otPDFReader, "PDFReader"}, {otImageList, "ImageList"}, {otVariableList, "VariableList"},
        {otTimer, "Timer"},
        // database
        {otDBQuery, "DBQuery (Database DataSet)"}, {otDBTable, "DBTable (Database DataSet)"},
        {otDBNavigator, "DBNavigator (Database Navigator)"}, {otDBGrid, "DBGrid (Database Data)"},
        {otDBText, "DBText (Database Data)"}, {otDBEdit, "DBEdit (Database Data)"},
        {otDBMemo, "DBMemo (Database Data)"}, {otDBListBox, "DBListBox (Database Data)"},
        {otDBComboBox, "DBComboBox (Database Data)"}, {otDBRadioGroup, "DBRadioGroup (Database Data)"},
        {otDBCheckBox, "DBCheckBox (Database Data)"}, {otDBLookupListBox, "DBLookupListBox (Database Data)"},
        {otDBLookupComboBox, "DBLookupComboBox (Database Data)"}, {otDBRichText, "DBRichText (Database Data)"},
        {otDBImage, "DBImage (Database Data)"}, {otDBChart, "DBChart (Database Data)"},
        // reports
        {otReport, "Report (Report Container)"}, {otRepBand, "RepBand (Report Container)"},
        {otRepSubDetailBand, "RepSubDetailBand (Report Container)"}, {otRepLabel, "RepLabel (Report)"},
        {otRepDBText, "RepDBText (Report and Database Data)"},
        {otRepDBRichText, "RepDBRichText (Report and Database Data)"},
        {otRepDBImage, "RepDBImage (Report and Database Data)"}, {otRepExpr, "RepSUM (Report)"},
        {otRepSysData, "RepSysData (Report)"}, {otRepMemo, "RepMemo (Report)"},
        {otRepRichText, "RepRichText (Report)"}, {otRepImage, "RepImage (Report)"},
        {otRepShape, "RepShape (Report)"}, {otRepContainer, "RepContainer (Report)"},
    };
    return entries;
}

// Kinds not listed, including every container, drawn kind and report kind, are hidden in a web
// project.
bool IsWebPaletteKind(TObjectType kind) {
    switch (kind) {
    case otStandardButton: case otSimpleText: case otImage: case otBevel: case otEdit: case otCheckBox:
    case otRadioButton: case otListBox: case otComboBox: case otMemo: case otDBQuery: case otDBTable:
    case otDBNavigator: case otDBGrid: case otDBText: case otDBEdit: case otDBMemo: case otDBListBox:
    case otDBComboBox: case otDBRadioGroup: case otDBCheckBox: case otDBLookupListBox:
    case otDBLookupComboBox: case otDBImage: case otDBChart:
        return true;
    default:
        return false;
    }
}

// A kind for which ObjectTypeName gives "Panel" yields "ToolButton_Panel".
QString PaletteButtonName(TObjectType kind) { return QStringLiteral("ToolButton_") + ObjectTypeName(kind); }

TObjectPalette::TObjectPalette(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PageScroller1"));
    ToolBar2 = new QToolBar(this);
    ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
    ToolBar2->setMovable(false);
    ToolBar2->setFloatable(false);
    ToolBar2->setIconSize(kIconSize);
    ToolBar2->setContentsMargins(0, 0, 0, 0);
    // Zero spacing keeps the buttons back to back, so four 31-pixel buttons span exactly the
    // 124-pixel scroll step.
    ToolBar2->layout()->setSpacing(0);
    group_ = new QButtonGroup(this);
    // Exclusive: checking one button unchecks the rest, so at most one kind is armed, and pushing
    // the arrow down disarms it.
    group_->setExclusive(true);

    ToolButton_Select = NewButton(ToolBar2, SelectIcon());
    ToolButton_Select->setObjectName(QStringLiteral("ToolButton_Select"));
    ToolBar2->addWidget(ToolButton_Select);
    group_->addButton(ToolButton_Select);
    for (const TPaletteEntry& entry : PaletteEntries()) {
        QToolButton* b = NewButton(ToolBar2, QIcon(ObjectKindPixmap(entry.Kind, kIconSize.width())));
        b->setObjectName(PaletteButtonName(entry.Kind));
        b->setToolTip(QStringLiteral("Add ") + QString::fromLatin1(entry.HintName));
        // addWidget returns the action holding the button; hiding that action, not the button,
        // removes the button's place in the bar.
        QAction* action = ToolBar2->addWidget(b);
        group_->addButton(b);
        buttons_.push_back({entry.Kind, b, action});
    }
    // Checked only after every button has joined the group, so the palette starts with no kind
    // armed.
    ToolButton_Select->setChecked(true);

    scroller_ = new QScrollArea(this);
    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Not resizable, so the tool bar keeps its full natural width and the scroll area shows a
    // window onto it. That difference in width is the horizontal scroll range, and adjustSize then
    // sizes the bar to its buttons.
    scroller_->setWidgetResizable(false);
    scroller_->setWidget(ToolBar2);
    ToolBar2->adjustSize();

    // Auto-repeat turns a held arrow into repeated clicks, each moving steps times kScrollStep
    // pixels.
    auto arrow = [this](Qt::ArrowType type, int steps) {
        auto* b = new QToolButton(this);
        b->setArrowType(type);
        b->setAutoRaise(true);
        b->setAutoRepeat(true);
        b->setFixedWidth(14);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, [this, steps] { ScrollSteps(steps); });
        return b;
    };
    back_ = arrow(Qt::LeftArrow, -1);
    forward_ = arrow(Qt::RightArrow, 1);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(back_);
    row->addWidget(scroller_, 1);
    row->addWidget(forward_);
    setFixedHeight(kButtonSize.height() + 4);
    // The range changes when the visible width or the visible button set changes, and the value
    // changes on each scroll; either can flip an arrow's enabled state.
    connect(scroller_->horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] { updateArrows(); });
    connect(scroller_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { updateArrows(); });
    updateArrows();
}

void TObjectPalette::DoPalette(const TZentrixProject& project) {
    // Back to the start before the set of shown buttons changes.
    scroller_->horizontalScrollBar()->setValue(0);
    PushSelect();
    const bool web = project.ApplicationType == atWebStandAlone;
    // A non-web project shows every button; a web project shows only those IsWebPaletteKind
    // accepts.
    for (const TButton& b : buttons_) b.Action->setVisible(!web || IsWebPaletteKind(b.Kind));
    // The bar is resized to the buttons now visible, so the scroll range shrinks or grows with
    // them.
    ToolBar2->adjustSize();
    updateArrows();
}

void TObjectPalette::PushSelect() { ToolButton_Select->setChecked(true); }

// The selection arrow is not in buttons_, so while it is down no entry is checked and the result
// is empty.
std::optional<TObjectType> TObjectPalette::ArmedKind() const {
    for (const TButton& b : buttons_)
        if (b.Button->isChecked()) return b.Kind;
    return std::nullopt;
}

QToolButton* TObjectPalette::Button(TObjectType kind) const {
    for (const TButton& b : buttons_)
        if (b.Kind == kind) return b.Button;
    return nullptr;
}

void TObjectPalette::ScrollSteps(int steps) {
    QScrollBar* bar = scroller_->horizontalScrollBar();
    // Clamped to the bar's range. At 100 with a maximum of 200, two forward steps ask for 348 and
    // get 200; with a minimum of 0, one back step asks for -24 and gets 0.
    bar->setValue(std::clamp(bar->value() + steps * kScrollStep, bar->minimum(), bar->maximum()));
}

int TObjectPalette::ScrollPosition() const { return scroller_->horizontalScrollBar()->value(); }

void TObjectPalette::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateArrows();
}

// At the start only forward is enabled, and at the end only back. When the whole bar fits, the
// minimum equals the maximum and both arrows are disabled.
void TObjectPalette::updateArrows() {
    const QScrollBar* bar = scroller_->horizontalScrollBar();
    back_->setEnabled(bar->value() > bar->minimum());
    forward_->setEnabled(bar->value() < bar->maximum());
}
