#pragma once
// The design surface's top strip: a picture of the page's main menu. Each
// visible top-level item shows as its bitmap (when it has one) and its
// caption side by side, on the menu colour with a white line along the
// bottom. The strip only paints; presses on it go to the surface below,
// which opens the menu editor.

#include <QtGui/QImage>
#include <QtWidgets/QWidget>

class TMenuItem;

class TMenuStrip : public QWidget {
public:
    explicit TMenuStrip(QWidget* parent);

    // Paints menu's top-level items into a picture of the strip's size; no
    // menu paints an empty strip.
    void Paint(const TMenuItem* menu);
    // The picture shown, as last painted.
    const QImage& Image2() const { return image2_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image2_;
};
