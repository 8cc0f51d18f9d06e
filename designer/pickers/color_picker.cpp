/*
 * Builds the colour picker dialog from a palette image painted once from the RGB table, a colour
 * box driven by an in-memory settings record, a channel readout and a swatch. Every route to a
 * colour ends in SelectColorValue, which sets selected_ and updates the box, readout and swatch
 * together: a palette press, a colour box change, or a swatch click through the system dialog. The
 * Showing flag is raised while SelectColorValue moves the box, so the box's own change signal does
 * not loop back into colorBoxChanged. SelectColor runs the dialog modally and reports a change
 * only after OK on a colour different from the start.
 */
#include "designer/pickers/color_picker.h"

#include "designer/modal_runner.h"
#include "designer/pickers/dialog_buttons.h"
#include "controls/choice_controls.h"
#include "model/gradients.h"
#include "model/kinds/choice.h"
#include "model/object_records.h"
#include "platform/dialogs.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

// PaintColorPalette reads this row by row: entry [row][column] fills the cell whose top-left is at
// (column * 35, row * 30).
const uint32_t kColorPaletteRgb[kColorPaletteRows][kColorPaletteColumns] = {
    {0xFFFFFF, 0xFFCCCC, 0xFFCC99, 0xFFFF99, 0xFFFFCC, 0x99FF99, 0x99FFFF, 0xCCFFFF, 0xCCCCFF, 0xFFCCFF},
    {0xCCCCCC, 0xFF6666, 0xFF9966, 0xFFFF66, 0xFFFF33, 0x66FF99, 0x33FFFF, 0x66FFFF, 0x9999FF, 0xFF99FF},
    {0xC0C0C0, 0xFF0000, 0xFF9900, 0xFFCC66, 0xFFFF00, 0x33FF33, 0x66CCCC, 0x33CCFF, 0x6666CC, 0xCC66CC},
    {0x999999, 0xCC0000, 0xFF6600, 0xFFCC33, 0xFFCC00, 0x33CC00, 0x00CCCC, 0x3366FF, 0x6633FF, 0xCC33CC},
    {0x666666, 0x990000, 0xCC6600, 0xCC9933, 0x999900, 0x009900, 0x339999, 0x3333FF, 0x6600CC, 0x993399},
    {0x333333, 0x660000, 0x993300, 0x996633, 0x666600, 0x006600, 0x336666, 0x000099, 0x333399, 0x663366},
    {0x000000, 0x330000, 0x663300, 0x663333, 0x333300, 0x003300, 0x003333, 0x000066, 0x330099, 0x330033},
};

namespace {
// The image is 10 * 35 = 350 pixels wide and 7 * 30 = 210 high.
constexpr int kCellWidth = 35;
constexpr int kCellHeight = 30;
// PaletteMouseDown ignores pixels of this value, so a press on a cell frame never selects.
constexpr TColor kCellBorder = 1;         // nearly black, unlike the palette's black
// PaletteMouseDown also ignores pixels of this value.
constexpr TColor kIgnoredColor = 0x80807F;

// Splits 0xRRGGBB into its channels, e.g. 0xFF9900 gives red 255, green 153, blue 0.
TColor RgbToColor(uint32_t rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// The settings of the picker's colour box: every named colour, a "none"
// entry and a custom entry, shown by their display names.
std::unique_ptr<TZxObject> ColorBoxRecord() {
    auto record = NewZxObject();
    record->ObjectName = QStringLiteral("ColorBox1");
    record->ObjectType = otColorBox;
    auto block = std::make_unique<TZxColorBoxBlock>();
    block->Style = cbsStandardColors | cbsExtendedColors | cbsSystemColors | cbsIncludeNone | cbsCustomColor |
                   cbsPrettyNames;
    block->ItemHeight = 20;
    block->DropDownCount = 12;
    // The record takes over the block; the form keeps the record in colorBoxRecord_, and the
    // colour box reads it through a plain pointer.
    record->Properties = std::move(block);
    return record;
}
} // namespace

QImage PaintColorPalette() {
    // PaletteMouseDown later samples this same image, so the colour under a press is exactly the
    // painted one.
    QImage image(kColorPaletteColumns * kCellWidth, kColorPaletteRows * kCellHeight, QImage::Format_RGB32);
    QPainter p(&image);
    p.setPen(ColorToQColor(kCellBorder));
    for (int row = 0; row < kColorPaletteRows; ++row)
        for (int column = 0; column < kColorPaletteColumns; ++column) {
            p.setBrush(ColorToQColor(RgbToColor(kColorPaletteRgb[row][column])));
            // Width and height are one less because a one-pixel pen covers one extra pixel; the
            // cell at column 2, row 1 spans x 70 to 104 and y 30 to 59, touching its neighbours
            // without overlap.
            p.drawRect(column * kCellWidth, row * kCellHeight, kCellWidth - 1, kCellHeight - 1);
        }
    return image;
}

QString ColorReadout(TColor color) {
    // The channels come from the RGB form so system colours show real values, while the hex part
    // prints the stored value itself, e.g. 0xAB prints as 000000AB.
    const TColor rgb = SysColorToRGB(color);
    return QStringLiteral("R: %1 G: %2 B: %3  HEX: %4")
        .arg(GetRValue(rgb))
        .arg(GetGValue(rgb))
        .arg(GetBValue(rgb))
        .arg(static_cast<uint32_t>(color), 8, 16, QChar(u'0'))
        .toUpper();
}

TColorPaletteView::TColorPaletteView(TSelectColorForm& form, QWidget* parent)
    : QWidget(parent), form_(form), image_(PaintColorPalette()) {
    // The widget is fixed to the image size and the image is drawn at 0,0, so widget points and
    // image points coincide.
    setFixedSize(image_.size());
    setCursor(Qt::CrossCursor);
}

void TColorPaletteView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, image_);
}

void TColorPaletteView::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) form_.PaletteMouseDown(e->position().toPoint());
}

void TColorPaletteView::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    form_.PaletteMouseDown(e->position().toPoint());
    // The press selects first and then OK is clicked, so a double click picks and closes in one
    // step. On a frame pixel the earlier selection is what OK takes.
    form_.Button1->click();
}

TSelectColorForm::TSelectColorForm(QWidget* parent) : QDialog(parent), colorBoxRecord_(ColorBoxRecord()) {
    setWindowTitle(QStringLiteral("Select Color"));
    auto* layout = new QVBoxLayout(this);
    Image1 = new TColorPaletteView(*this, this);
    layout->addWidget(Image1);

    auto* row = new QHBoxLayout;
    ColorBox1 = new TZxColorBox(this);
    // The box holds only a pointer to the record owned by colorBoxRecord_; ApplyProperties builds
    // the box's entries from it.
    ColorBox1->ZxObject = colorBoxRecord_.get();
    ColorBox1->ApplyProperties();
    ColorBox1->setMinimumWidth(190);
    Shape1 = new QLabel(this);
    Shape1->setFixedSize(48, 30);
    Shape1->setFrameShape(QFrame::Box);
    Shape1->setAutoFillBackground(true);
    Shape1->setCursor(Qt::PointingHandCursor);
    Shape1->setToolTip(QStringLiteral("Custom..."));
    // The event filter turns a press on the swatch into the system colour dialog.
    Shape1->installEventFilter(this);
    row->addWidget(ColorBox1, 1);
    row->addWidget(Shape1);
    layout->addLayout(row);
    Label1 = new QLabel(this);
    layout->addWidget(Label1);

    const TOkCancel buttons = AddOkCancel(*this, *layout, Ok);
    Button1 = buttons.Ok;
    Button2 = buttons.Cancel;
    connect(ColorBox1, &QComboBox::currentIndexChanged, this, [this] { colorBoxChanged(); });
    // Starts on black, through the same path as any other selection.
    SelectColorValue(clBlack);
    setFixedSize(sizeHint());
}

// The box is deleted here, while colorBoxRecord_ still exists. QWidget's own child cleanup would
// run only after the members, the record among them, are destroyed.
TSelectColorForm::~TSelectColorForm() {
    // the colour box reads its record until it is gone
    delete ColorBox1;
}

bool TSelectColorForm::SelectColor(TColor& ColorValue) {
    SelectColorValue(ColorValue);
    // Reset so that Cancel, Escape or closing the window reads as no choice; only the OK button
    // sets it.
    Ok = false;
    RunModal(*this);
    // Picking the starting colour again counts as no change and leaves ColorValue alone.
    if (!Ok || selected_ == ColorValue) return false;
    ColorValue = selected_;
    return true;
}

void TSelectColorForm::SelectColorValue(TColor color) {
    selected_ = color;
    // Showing tells colorBoxChanged that this move comes from here, so a change signal from
    // SetSelected is ignored.
    Showing = true;
    ColorBox1->SetSelected(color);
    Showing = false;
    Label1->setText(ColorReadout(color));
    QPalette palette = Shape1->palette();
    // clNone shows a transparent swatch instead of a colour.
    palette.setColor(QPalette::Window, color == clNone ? QColor(Qt::transparent) : ColorToQColor(color));
    Shape1->setPalette(palette);
}

void TSelectColorForm::PaletteMouseDown(QPoint point) {
    const QImage& image = Image1->Image();
    if (!image.rect().contains(point)) return;
    const QColor pixel = image.pixelColor(point);
    // The TColor is rebuilt from the pixel's channels the same way RgbToColor built the brush, so
    // the frame compare below sees the value that was painted.
    const TColor color = RGB(pixel.red(), pixel.green(), pixel.blue());
    if (color == kCellBorder || color == kIgnoredColor) return;
    SelectColorValue(color);
}

void TSelectColorForm::ChooseCustomColor() {
    // The dialog works on a copy, so a cancelled dialog leaves selected_ untouched.
    TColor color = selected_;
    if (Dialogs().ChooseColor(color)) SelectColorValue(color);
    else SelectColorValue(selected_);  // the box goes back from its custom entry
}

void TSelectColorForm::colorBoxChanged() {
    if (Showing) return;
    // the first entry is the custom one: picking it asks for any colour
    if (ColorBox1->currentIndex() == 0) ChooseCustomColor();
    else SelectColorValue(ColorBox1->Selected());
}

bool TSelectColorForm::eventFilter(QObject* watched, QEvent* event) {
    // Returning true consumes the press, so the label itself never sees it.
    if (watched == Shape1 && event->type() == QEvent::MouseButtonPress) {
        ChooseCustomColor();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool SelectColor(TColor& ColorValue) {
    TSelectColorForm form;
    return form.SelectColor(ColorValue);
}
