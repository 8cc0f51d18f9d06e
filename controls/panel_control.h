#pragma once
// The panel's control: a container whose client area holds the background
// painter at the bottom and the object's children above it.

#include "controls/object_control.h"
#include "model/kinds/panel.h"

#include <QtWidgets/QFrame>
#include <memory>

class QImage;
class TZxPanel;

// A mouse button or move notification: the button that changed (none for a
// move), the buttons held, the modifier keys, whether it is the second press
// of a double click, and the position in the sender's client area.
struct TMouseState {
    Qt::MouseButton Button = Qt::NoButton;
    Qt::MouseButtons Buttons;
    Qt::KeyboardModifiers Modifiers;
    bool DoubleClick = false;
    QPoint Pos;
};
using TMouseNotify = std::function<void(QWidget* sender, const TMouseState& mouse)>;

// Paints a panel's background over the panel's whole client area: colour or
// gradient, picture, caption and border; in the designer the design grid
// instead of caption and border. Every setter repaints only on a change.
class TPanelBack : public QWidget {
public:
    TPanelBack(TZxPanel* panel, QWidget* parent);
    ~TPanelBack() override;

    // All stored fields at once, repainting once.
    void LoadFields(const TPanelBackFields& fields);
    const TPanelBackFields& Fields() const { return f_; }

    const TPicture& Picture() const { return f_.Picture; }
    void SetPicture(const TPicture& v);
    TPictureStyle BackImageStyle() const { return f_.BackImageStyle; }
    void SetBackImageStyle(TPictureStyle v) { set(f_.BackImageStyle, v); }
    TGradientStyle GradientStyle() const { return f_.GradientStyle; }
    void SetGradientStyle(TGradientStyle v) { set(f_.GradientStyle, v); }
    TColor GradientColor() const { return f_.GradientColor; }
    void SetGradientColor(TColor v) { set(f_.GradientColor, v); }
    TPanelBackBorder Border() const { return f_.Border; }
    void SetBorder(TPanelBackBorder v) { set(f_.Border, v); }
    TPanelBackBorderStyle BorderStyle() const { return f_.BorderStyle; }
    void SetBorderStyle(TPanelBackBorderStyle v) { set(f_.BorderStyle, v); }
    TColor HighlightColor() const { return f_.HighlightColor; }
    void SetHighlightColor(TColor v) { set(f_.HighlightColor, v); }
    TColor ShadowColor() const { return f_.ShadowColor; }
    void SetShadowColor(TColor v) { set(f_.ShadowColor, v); }
    TAlignment Alignment() const { return f_.Alignment; }
    void SetAlignment(TAlignment v) { set(f_.Alignment, v); }
    TTextLayout Layout() const { return f_.Layout; }
    void SetLayout(TTextLayout v) { set(f_.Layout, v); }
    const QString& Caption() const { return f_.Caption; }
    void SetCaption(const QString& v) { set(f_.Caption, v); }
    // The designer's grid; not stored.
    bool PaintGrid() const { return paintGrid_; }
    void SetPaintGrid(bool v) { set(paintGrid_, v); }

    // The notifications the owning panel forwards as its own.
    TObjectControl::TNotify OnClick;
    TObjectControl::TNotify OnDblClick;
    TMouseNotify OnMouseDown;
    TMouseNotify OnMouseUp;
    TMouseNotify OnMouseMove;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    template <typename T> void set(T& field, const T& v) {
        if (field == v) return;
        field = v;
        update();
    }
    TColor backgroundColor() const;
    void paintBackground(QPainter& p, int w, int h) const;
    void paintPicture(QPainter& p, int w, int h) const;
    // The grid's black dots, one every grid step from the top-left corner,
    // written straight into the 32-bit picture: thousands of them on a
    // large page cost next to nothing that way.
    void paintGrid(QImage& image) const;
    void drawBorder(QPainter& p, int w, int h) const;

    TZxPanel* panel_;
    TPanelBackFields f_;
    bool paintGrid_ = false;
    bool leftPressed_ = false;  // a left press began here: its release inside is a click
    // The background with the grid, made on the first grid paint; while the
    // designer asks for the cached grid it is shown as it is.
    std::unique_ptr<QImage> bmpForGrid_;
};

class TZxPanel : public TZxWidget<QFrame> {
public:
    explicit TZxPanel(QWidget* parent = nullptr);
    ~TZxPanel() override;

    QWidget* ChildParent() override { return client_; }
    void ApplyProperties() override;
    void StoreProperties() override;

    TPanelBack& PanelBack() const { return *panelBack_; }

    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle style);
    const TFont& Font() const { return font_; }
    void SetFont(const TFont& font);

    // The background painter's mouse events, with the panel as sender.
    TNotify OnClick;
    TNotify OnDblClick;
    TMouseNotify OnMouseDown;
    TMouseNotify OnMouseUp;
    TMouseNotify OnMouseMove;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void placeClient();

    QWidget* client_;  // the client area inside the border: the painter and the children
    TPanelBack* panelBack_;
    TColor color_ = clBtnFace;
    TBorderStyle borderStyle_ = bsNone;
    TFont font_;
};
