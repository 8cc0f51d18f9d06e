// The fade button draws a bitmap picture transparent, as the image button
// does: the colour of the bitmap's bottom-left pixel is left out.

#include "controls/fading_controls.h"
#include "model/kinds/fading.h"
#include "tests/controls/control_fixture.h"

class FadeButtonPicture : public ControlTest {};

TEST_F(FadeButtonPicture, ABitmapLosesItsBottomLeftColour) {
    // a magenta bitmap with a blue middle
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 255));
    for (int y = 4; y < 12; ++y)
        for (int x = 4; x < 12; ++x) image.setPixelColor(x, y, Qt::blue);
    TZxFadeButtonBlock block;
    block.Caption.clear();
    block.Layout = ilCenter;
    block.Picture.SetGraphic(std::shared_ptr<const TGraphic>(GraphicFromImage(TGraphicClass::Bitmap, image)));
    block.FadeParam.NormalAlpha = 100;
    auto object = Load(otFadeButton, block, {0, 0, 60, 40});
    auto& button = ControlOf<TZxFadeButton>(*object);
    page.resize(100, 100);
    page.show();
    const QImage shot = button.grab().toImage();
    shot.save(QStringLiteral("/tmp/quell_fade_button_picture.png"));
    // the picture lies in the middle: (22, 12) to (37, 27)
    EXPECT_EQ(shot.pixelColor(30, 20), QColor(Qt::blue));
    for (const QPoint p : {QPoint(23, 13), QPoint(36, 26), QPoint(23, 26)})
        EXPECT_NE(shot.pixelColor(p), QColor(255, 0, 255)) << p.x() << "," << p.y();
    // where the picture is clear the button's face shows, as beside the picture
    EXPECT_EQ(shot.pixelColor(23, 20), shot.pixelColor(20, 20));
}
