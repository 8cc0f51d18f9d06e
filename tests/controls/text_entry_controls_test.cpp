/*
 * Checks the single-line entry controls that Load makes from kind blocks (edit, spin edit, mask
 * edit, date-time picker) and how GetZxObjectFromControl finds a record from its control. It also
 * covers the failure paths of TWidgetObjectHost::CreateObjectControl and how stored cursor numbers
 * map to Qt shapes. Most tests load a block, take the widget with ControlOf, work it with keys,
 * events or setters, and compare what Saved stores. The two host tests write a stream themselves
 * and use TestDialogs to state which error dialogs may appear.
 */
#include "controls/control_properties.h"
#include "controls/text_entry_controls.h"
#include "model/kinds/text_entry.h"
#include "tests/controls/control_fixture.h"

#include <QtGui/QEnterEvent>
#include <QtTest/QTest>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionSpinBox>
#include <gtest/gtest.h>

class TextEntryControls : public ControlTest {};

TEST_F(TextEntryControls, EditShowsItsBlockAndStoresWhatTheUserTyped) {
    TZxEditBlock block;
    block.Text = QStringLiteral("abc");
    block.CharCase = ecUpperCase;
    block.MaxLength = 5;
    block.PasswordChar = 0;
    block.AutoSize = false;  // the stored height as it stands
    auto object = Load(otEdit, block);
    auto& edit = ControlOf<TZxEdit>(*object);
    // Load given no rectangle is expected to place the control at 10, 20 with size 120 by 30.
    EXPECT_EQ(edit.geometry(), QRect(10, 20, 120, 30));
    EXPECT_EQ(edit.text(), QStringLiteral("ABC"));
    EXPECT_EQ(edit.maxLength(), 5);
    // The control points back at the record it was made for.
    EXPECT_EQ(edit.ZxObject, object.get());

    int changes = 0;
    edit.OnChange = [&](QWidget* sender) {
        EXPECT_EQ(sender, &edit);
        ++changes;
    };
    edit.setFocus();
    edit.end(false);
    QTest::keyClicks(&edit, "de");
    EXPECT_EQ(edit.text(), QStringLiteral("ABCDE"));  // upper case, cut at 5
    // Each typed key fires OnChange with the edit as sender, hence at least two calls.
    EXPECT_GE(changes, 2);
    EXPECT_EQ(Saved<TZxEditBlock>(*object).Text, QStringLiteral("ABCDE"));
}

TEST_F(TextEntryControls, ControlsLeadBackToTheirRecords) {
    auto object = Load(otEdit, TZxEditBlock());
    EXPECT_EQ(GetZxObjectFromControl(object->ObjectControl.data()), object.get());
    QWidget plain;
    // A widget not made by a load, and a null pointer, both give no record.
    EXPECT_EQ(GetZxObjectFromControl(&plain), nullptr);
    EXPECT_EQ(GetZxObjectFromControl(nullptr), nullptr);
}

TEST_F(TextEntryControls, PasswordAndMouseNotifications) {
    TZxEditBlock block;
    block.PasswordChar = u'*';
    auto object = Load(otEdit, block);
    auto& edit = ControlOf<TZxEdit>(*object);
    EXPECT_EQ(edit.echoMode(), QLineEdit::Password);
    QStringList seen;
    edit.OnMouseEnter = [&](QWidget*) { seen << "enter"; };
    edit.OnMouseLeave = [&](QWidget*) { seen << "leave"; };
    // Enter and leave events are sent directly, so the handlers run in the order sent without a
    // real mouse.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(&edit, &enter);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&edit, &leave);
    EXPECT_EQ(seen, (QStringList{"enter", "leave"}));
}

TEST_F(TextEntryControls, APasswordIsShownWithTheStoredCharacter) {
    for (const char16_t stored : {u'*', u'#', u'\u25CF'}) {
        SCOPED_TRACE(int(stored));
        TZxEditBlock block;
        block.PasswordChar = stored;
        block.Text = QStringLiteral("abc");
        block.Font.Color = clRed;
        auto object = Load(otEdit, block, {0, 0, 120, 24});
        auto& edit = ControlOf<TZxEdit>(*object);
        const QString shown(3, QChar(stored));
        // Each character is masked with the stored character itself: "abc" shows as three of them.
        EXPECT_EQ(edit.displayText(), shown);
        EXPECT_EQ(edit.palette().color(QPalette::Text), QColor(Qt::red));

        // drawn as the same edit showing those characters as its text
        QLineEdit plain(&page);
        plain.setGeometry(edit.geometry());
        plain.setFont(edit.font());
        plain.setPalette(edit.palette());
        plain.setText(shown);
        plain.setCursorPosition(edit.cursorPosition());
        const auto pixels = [](QWidget& w) { return w.grab().toImage().convertToFormat(QImage::Format_ARGB32); };
        // The pixels must match the plain edit, so the masked text is drawn with the edit's font,
        // colour and cursor position as ordinary text would be.
        EXPECT_EQ(pixels(edit), pixels(plain));

        TZxSpinEditBlock spinBlock;
        spinBlock.PasswordChar = stored;
        spinBlock.Value = 42;
        auto spinObject = Load(otSpinEdit, spinBlock);
        // The spin edit masks its number too: 42 shows as two stored characters.
        EXPECT_EQ(ControlOf<TZxSpinEdit>(*spinObject).findChild<QLineEdit*>()->displayText(), QString(2, QChar(stored)));
    }
}

TEST_F(TextEntryControls, SpinEditKeepsAStoredValueOutsideItsBounds) {
    TZxSpinEditBlock block;
    block.Value = 50;
    block.MaxValue = 10;
    block.MinValue = 0;
    auto object = Load(otSpinEdit, block);
    auto& spin = ControlOf<TZxSpinEdit>(*object);
    // A value above MaxValue is kept on load rather than clamped; a later setValue inside the
    // bounds is stored with the bounds unchanged.
    EXPECT_EQ(spin.value(), 50);
    spin.setValue(7);
    const auto saved = Saved<TZxSpinEditBlock>(*object);
    EXPECT_EQ(saved.Value, 7);
    EXPECT_EQ(saved.MaxValue, 10);
}

// A spin edit's font colour is its number's: the arrows keep the style's
// colour, whether the colour is stored or set at run time.
TEST_F(TextEntryControls, ASpinEditsFontColourLeavesItsArrowsAlone) {
    const auto redIn = [](const QImage& img, const QRect& r) {
        int red = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor c = img.pixelColor(x, y);
                if (c.red() > 150 && c.green() < 100 && c.blue() < 100) ++red;
            }
        return red;
    };
    page.resize(300, 100);
    page.show();
    for (const bool atRunTime : {false, true}) {
        SCOPED_TRACE(atRunTime ? "set at run time" : "stored");
        TZxSpinEditBlock block;
        block.Value = 888;
        block.Font.Size = 14;
        if (!atRunTime) block.Font.Color = clRed;
        auto object = Load(otSpinEdit, block, {10, 10, 120, 30});
        auto& spin = ControlOf<TZxSpinEdit>(*object);
        spin.show();
        if (atRunTime) {
            TFont red = block.Font;
            red.Color = clRed;
            SetControlFont(spin, red);
        }
        const QImage shown = spin.grab().toImage();
        QStyleOptionSpinBox option;
        option.initFrom(&spin);
        // The arrow areas come from the style's own sub-control rectangles, so the check follows
        // whichever style is in use.
        const QRect up = spin.style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, &spin);
        const QRect down = spin.style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxDown, &spin);
        ASSERT_FALSE(up.isEmpty());
        // More than ten strong red pixels over the inner line edit show that the number took the
        // colour.
        EXPECT_GT(redIn(shown, spin.findChild<QLineEdit*>()->geometry()), 10) << "the number is red";
        EXPECT_EQ(redIn(shown, up | down), 0) << "the arrows keep their colour";
        // Deleting the control each round keeps the first spin edit from staying on the page at
        // the same place as the second.
        delete object->ObjectControl.data();
    }
}

TEST_F(TextEntryControls, MaskEditLaysTheTextIntoTheMask) {
    const struct {
        const char* stored;
        const char* qt;
    } masks[] = {
        {"!99/99/0000;1;_", "00/00/9999;_"},
        {">LL-000;0;*", ">AA-999;*"},
        {"\\(000\\) 000-0000;1;_", "\\(999\\) 999-9999;_"},
        {"<>aAcC", "!nNxX;_"},
        {"", ""},
    };
    // Each stored mask loses its middle field and keeps its blank character, a mask with no fields
    // gains ";_", and an empty mask stays empty.
    for (const auto& m : masks) EXPECT_EQ(EditMaskToQt(QString::fromLatin1(m.stored)), QString::fromLatin1(m.qt));

    TZxMaskEditBlock block;
    block.EditMask = QStringLiteral("00-00;1;_");
    block.Text = QStringLiteral("1234");
    auto object = Load(otMaskEdit, block);
    // With the mask 00-00 the four stored digits fill its two slots, and the separator comes from
    // the mask.
    EXPECT_EQ(ControlOf<TZxMaskEdit>(*object).text(), QStringLiteral("12-34"));
}

TEST_F(TextEntryControls, DateTimePickerShowsTheStoredDateWithoutSetNow) {
    TZxDateTimePickerBlock block;
    block.SetNow = false;
    block.DateTime = 45000.75;  // 15 March 2023, 18:00
    auto object = Load(otDateTimePicker, block);
    const QDateTime shown = ControlOf<TZxDateTimePicker>(*object).dateTime();
    EXPECT_EQ(shown, QDateTime(QDate(2023, 3, 15), QTime(18, 0)));
}

TEST_F(TextEntryControls, KindOutsideTheListFailsClearly) {
    // Creation must fail with exactly this error dialog.
    TestDialogs().Expect(QStringLiteral("Error"), QStringLiteral("Unknown object type, maybe file version has problem."));
    TZxObject stored;
    // One past the last kind lies outside the list.
    stored.ObjectType = TObjectType(kObjectTypeCount);
    TMemoryStream s;
    s.WriteBytes(QByteArray::fromHex("00000000"));
    TWidgetObjectHost host(&page, {});
    EXPECT_FALSE(host.CreateObjectControl(stored, &page, s));
}

TEST_F(TextEntryControls, ABlockCutShortMakesNoControl) {
    TestDialogs().AllowAny();
    TZxObject stored;
    stored.ObjectType = otEdit;
    TMemoryStream s;
    s.WriteBytes(QByteArray::fromHex("01000000"));  // the version, then nothing
    TWidgetObjectHost host(&page, {});
    // The cut-short block makes creation fail, and exactly one dialog is shown.
    EXPECT_FALSE(host.CreateObjectControl(stored, &page, s));
    EXPECT_EQ(TestDialogs().Shown().size(), 1u);
}

TEST(CursorShapes, StoredNumbersMapToQtShapes) {
    const struct {
        int number;
        Qt::CursorShape shape;
    } table[] = {{0, Qt::ArrowCursor},         {-2, Qt::ArrowCursor},   {-4, Qt::IBeamCursor},
                 {-11, Qt::WaitCursor},         {-21, Qt::PointingHandCursor}, {-22, Qt::SizeAllCursor},
                 {-5, Qt::ArrowCursor},         {-1, Qt::BlankCursor}};
    // Several numbers, 0, -2 and -5 among them, map to the arrow.
    for (const auto& row : table) EXPECT_EQ(CursorShapeOf(row.number), row.shape) << row.number;
}
