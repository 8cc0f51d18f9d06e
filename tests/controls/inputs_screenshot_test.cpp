// A page holding one of each new control, saved as a picture for a person to
// look at.

#include "tests/support/test_paths.h"
#include "controls/image_controls.h"
#include "controls/range_controls.h"
#include "model/kinds/range.h"
#include "tests/controls/control_fixture.h"

#include <QtCore/QDir>
#include <QtGui/QPainter>
#include <gtest/gtest.h>

class InputsScreenshot : public ControlTest {};

// Builds one page with a track bar, progress bar, scroll bar, month calendar, three image buttons
// and an image. The page is saved under the screenshot directory for people to look at. Only the
// image is checked by pixels.
TEST_F(InputsScreenshot, RangeControlsCalendarImageButtonAndImage) {
    page.resize(420, 300);
    page.setAutoFillBackground(true);
    TZxTrackBarBlock track;
    track.Position = 6;
    track.SelStart = 2;
    track.SelEnd = 5;
    track.TickMarks = tmBoth;
    auto t = Load(otTrackBar, track, {10, 10, 193, 40});
    auto p = Load(otProgressBar, TZxProgressBarBlock(), {10, 60, 193, 17});
    TZxScrollBarBlock scroll;
    scroll.Position = 40;
    auto s = Load(otScrollBar, scroll, {10, 90, 193, 17});
    TZxMonthCalendarBlock calendar;
    calendar.Date = 45000;
    auto c = Load(otMonthCalendar, calendar, {215, 10, 193, 193});

    QImage face(16, 16, QImage::Format_ARGB32);
    face.fill(Qt::transparent);
    {
        // The painter lives in its own block, so it ends before the face image is wrapped into a
        // picture.
        QPainter painter(&face);
        painter.setBrush(Qt::yellow);
        painter.drawEllipse(1, 1, 14, 14);
    }
    // The same block is loaded three times, with style and layout changed between loads: a default
    // style, bsNormal with the picture on top, and bsNormalFlat in design mode with the picture on
    // the right.
    TZxImageButtonBlock button;
    button.Image = TPicture(GraphicFromImage(TGraphicClass::PngImage, face));
    auto themed = Load(otImageButton, button, {10, 120, 129, 33});
    button.ButtonStyle = bsNormal;
    button.Layout = ilTop;
    auto classic = Load(otImageButton, button, {10, 160, 129, 60});
    button.ButtonStyle = bsNormalFlat;
    button.Layout = ilRight;
    auto flat = Load(otImageButton, button, {10, 230, 129, 33}, true);

    QImage wide(400, 200, QImage::Format_RGB32);
    wide.fill(Qt::darkCyan);
    TZxImageBlock image;
    image.Proportional = true;
    image.Center = true;
    image.Picture = TPicture(GraphicFromImage(TGraphicClass::PngImage, wide));
    // The 400 x 200 picture scales by 100 / 400 to 100 x 50 in the 100 x 80 box. Centred, it
    // starts (80 - 50) / 2 = 15 rows down, covering page rows 225 to 274.
    auto i = Load(otImage, image, {215, 210, 100, 80}, true);

    page.show();
    const QImage shot = page.grab().toImage();
    // mkpath creates the screenshot directory if it does not exist, so the save below has
    // somewhere to write.
    QDir().mkpath(QuellScreenshotDir());
    shot.save(QuellScreenshotDir() + QStringLiteral("/inputs.png"));
    // the proportional image: a band across the middle of its box
    EXPECT_EQ(shot.pixelColor(265, 250), QColor(Qt::darkCyan));
    EXPECT_NE(shot.pixelColor(265, 214), QColor(Qt::darkCyan));
}
