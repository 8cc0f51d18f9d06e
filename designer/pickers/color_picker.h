#pragma once
// The colour picker of every colour property and editor: a palette of 70
// colours, the colour box of named colours, a readout of the channels and
// the value, a preview swatch, and the system colour dialog.

#include "platform/colors.h"

#include <QtGui/QImage>
#include <QtWidgets/QDialog>
#include <memory>

class QLabel;
class QPushButton;
class TZxColorBox;
struct TZxObject;

// The palette's colours as RGB values 0xRRGGBB, row by row, 10 to a row.
constexpr int kColorPaletteColumns = 10;
constexpr int kColorPaletteRows = 7;
extern const uint32_t kColorPaletteRgb[kColorPaletteRows][kColorPaletteColumns];

// The palette painted as the picker shows it: 350 x 210, each colour a
// 35 x 30 cell framed in the colour value 1.
QImage PaintColorPalette();

// The readout of a colour: "R: r G: g B: b  HEX: XXXXXXXX", the channels of
// the colour with system colours turned into RGB, the hex digits of the
// value itself.
QString ColorReadout(TColor color);

class TSelectColorForm;

// The palette image of the picker; presses and double clicks go to the form.
class TColorPaletteView : public QWidget {
public:
    TColorPaletteView(TSelectColorForm& form, QWidget* parent);
    const QImage& Image() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    TSelectColorForm& form_;
    QImage image_;
};

class TSelectColorForm : public QDialog {
    Q_OBJECT
public:
    explicit TSelectColorForm(QWidget* parent = nullptr);
    ~TSelectColorForm() override;
    // Starts on ColorValue; true when OK was pressed on another colour, which
    // ColorValue then takes.
    bool SelectColor(TColor& ColorValue);

    // The colour now selected.
    TColor SelectedColor() const { return selected_; }
    // Selects a colour: the colour box, the readout and the swatch follow.
    void SelectColorValue(TColor color);
    // A press on the palette at a point of its image: selects the colour under
    // it, except on a cell border (colour 1) and the colour $80807F.
    void PaletteMouseDown(QPoint point);
    // The system colour dialog, fully open on the selected colour; a colour
    // chosen there is selected.
    void ChooseCustomColor();

    TColorPaletteView* Image1;  // the palette
    TZxColorBox* ColorBox1;
    QLabel* Label1;             // the readout
    QLabel* Shape1;             // the preview swatch; a click opens the colour dialog
    QPushButton* Button1;       // OK
    QPushButton* Button2;       // Cancel
    bool Ok = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void colorBoxChanged();

    std::unique_ptr<TZxObject> colorBoxRecord_;  // the colour box's settings
    TColor selected_ = clBlack;
    bool Showing = false;
};

// Creates the dialog, runs it and releases it.
bool SelectColor(TColor& ColorValue);
