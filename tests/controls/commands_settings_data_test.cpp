// Stored settings of the data-aware controls that change what they show: the
// lookup lists' ListFieldIndex (the field shown, which Qt's typing search
// then looks through) and the picture's AutoDisplay.

#include "controls/data_aware_controls.h"
#include "controls/db_image_control.h"
#include "model/kinds/data_controls.h"
#include "tests/controls/data_controls_fixture.h"
#include "tests/model/fixtures.h"
#include "tests/support/test_paths.h"

#include <QtTest/QTest>

class CommandsSettingsData : public DataControlTest {};

TEST_F(CommandsSettingsData, LookupListsShowTheFieldAtListFieldIndex) {
    // "code;title": index 1 shows the titles; an index out of range the first
    const struct {
        int index;
        const char* first;
    } cases[] = {{0, "LON"}, {1, "London"}, {2, "LON"}, {-1, "LON"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        TZxDBLookupComboBoxBlock combo;
        TZxDBLookupListBoxBlock list;
        const auto fill = [&](auto& b) {
            b.DataSetName = QStringLiteral("Items");
            b.DataField = QStringLiteral("city");
            b.ListDataSetName = QStringLiteral("Cities");
            b.KeyField = QStringLiteral("code");
            b.ListField = QStringLiteral("code;title");
            b.ListFieldIndex = c.index;
        };
        fill(combo);
        fill(list);
        auto comboObject = Load(otDBLookupComboBox, combo);
        auto listObject = Load(otDBLookupListBox, list);
        auto& comboBox = ControlOf<TZxDBLookupComboBox>(*comboObject);
        auto& listBox = ControlOf<TZxDBLookupListBox>(*listObject);
        Bind(&comboBox);
        Bind(&listBox);
        ASSERT_EQ(comboBox.count(), 2);
        EXPECT_EQ(comboBox.itemText(0), QString::fromLatin1(c.first));
        EXPECT_EQ(listBox.item(0)->text(), QString::fromLatin1(c.first));
        // the current record's key (LON) still picks its row
        EXPECT_EQ(comboBox.currentText(), QString::fromLatin1(c.first));
        EXPECT_EQ(listBox.currentRow(), 0);
    }
}

TEST_F(CommandsSettingsData, APictureWithoutAutoDisplayWaitsForADoubleClick) {
    const QByteArray png = PngBytes(8, 6);  // red
    QSqlQuery q(db_);
    q.prepare(QStringLiteral("UPDATE items SET pic = ?"));
    q.addBindValue(png);
    ASSERT_TRUE(q.exec());
    Items->Refresh();

    TZxDBImageBlock b;
    b.DataSetName = QStringLiteral("Items");
    b.DataField = QStringLiteral("pic");
    b.Center = false;
    b.AutoDisplay = false;
    b.Color = clWhite;
    b.Font.Color = clBlack;
    b.BorderStyle = bsNone;
    auto object = Load(otDBImage, b, {0, 0, 80, 40});
    auto& image = ControlOf<TZxDBImage>(*object);
    Bind(&image);
    EXPECT_FALSE(image.PictureLoaded());
    EXPECT_FALSE(image.Picture().HasGraphic());
    // the field's name in parentheses, dark text in the middle, no red
    const QImage waiting = image.grab().toImage();
    waiting.save(QuellScreenshotDir() + QStringLiteral("/db_image_waiting.png"));
    int dark = 0, redPixels = 0;
    for (int y = 0; y < waiting.height(); ++y)
        for (int x = 0; x < waiting.width(); ++x) {
            const QColor c = waiting.pixelColor(x, y);
            dark += qGray(c.rgb()) < 100;
            redPixels += c == QColor(Qt::red);
        }
    EXPECT_GT(dark, 10);
    EXPECT_EQ(redPixels, 0);

    QTest::mouseDClick(&image, Qt::LeftButton, {}, QPoint(40, 20));
    EXPECT_TRUE(image.Picture().HasGraphic());
    EXPECT_EQ(image.grab().toImage().pixelColor(4, 4), QColor(Qt::red));
    // a move waits again; Enter loads as well
    Items->Next();
    EXPECT_FALSE(image.Picture().HasGraphic());
    QTest::keyClick(&image, Qt::Key_Return);
    EXPECT_TRUE(image.Picture().HasGraphic());

    // with AutoDisplay every record shows its picture at once
    b.AutoDisplay = true;
    auto shown = Load(otDBImage, b, {0, 0, 80, 40});
    auto& automatic = ControlOf<TZxDBImage>(*shown);
    Bind(&automatic);
    EXPECT_TRUE(automatic.Picture().HasGraphic());
}
