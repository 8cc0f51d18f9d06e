// The grid, the navigator and the data-aware controls over a SQLite table.

#include "tests/support/test_paths.h"
#include "controls/data_aware_controls.h"
#include "controls/db_image_control.h"
#include "controls/grid_control.h"
#include "controls/navigator_control.h"
#include "controls/text_entry_controls.h"
#include "model/kinds/text_entry.h"
#include "tests/controls/data_controls_fixture.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollBar>
#include <QtTest/QTest>

namespace {
// Saves the image in the given format into an in-memory byte array, the form the blob column
// stores.
QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Leaving a control, as a click elsewhere does.
void leave(QWidget& w) {
    // Only a focus-out event is sent and focus itself does not move; that is what makes the text
    // controls write their text.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&w, &out);
}

// Sets bit n of the mask for each navigator button n. A button listed twice sets the same bit
// once.
uint16_t bits(std::initializer_list<TNavigateBtn> buttons) {
    uint16_t b = 0;
    for (TNavigateBtn n : buttons) b |= static_cast<uint16_t>(1u << n);
    return b;
}
} // namespace

TEST(NavigatorRules, ButtonsEnableByPositionStateAndRights) {
    const uint16_t moves = bits({nbFirst, nbPrior, nbNext, nbLast});
    const uint16_t changes = bits({nbInsert, nbDelete, nbEdit, nbRefresh});
    // Read across the cases: the last state field false drops insert, delete and edit; the second
    // true turns off first and prior; the third true turns off next and last; the fifth true adds
    // post and cancel and drops edit and refresh.
    const struct {
        const char* name;
        TNavigatorState state;
        int enabled;  // the masks or'ed together are ints
    } cases[] = {
        {"closed", {}, 0},
        {"first of several", {true, true, false, false, false, true}, bits({nbNext, nbLast}) | changes},
        {"in the middle", {true, false, false, false, false, true}, moves | changes},
        {"last", {true, false, true, false, false, true}, bits({nbFirst, nbPrior}) | changes},
        {"empty", {true, true, true, true, false, true}, bits({nbInsert, nbEdit, nbRefresh})},
        {"editing", {true, false, false, false, true, true}, moves | bits({nbInsert, nbDelete, nbPost, nbCancel})},
        {"read-only", {true, false, false, false, false, false}, moves | bits({nbRefresh})},
    };
    // The case name is streamed so that a failure says which state broke.
    for (const auto& c : cases) EXPECT_EQ(EnabledNavigatorButtons(c.state), c.enabled) << c.name;
}

using DataControls = DataControlTest;

TEST_F(DataControls, NavigatorEnablesItsButtonsAtTheFirstAndLastRecordAndMoves) {
    TZxDBNavigatorBlock b;
    b.DataSetName = QStringLiteral("Items");
    auto object = Load(otDBNavigator, b, {0, 0, 289, 25});
    auto& nav = ControlOf<TZxDBNavigator>(*object);
    Bind(&nav);
    // Reads each button's enabled flag fresh, so every check sees the state after the click or
    // move just before it.
    const auto enabled = [&](TNavigateBtn n) { return nav.Button(n)->isEnabled(); };
    // Bound on record 1 of 3: moving back is off, moving forward is on, and post is off while
    // browsing.
    EXPECT_FALSE(enabled(nbFirst));
    EXPECT_FALSE(enabled(nbPrior));
    EXPECT_TRUE(enabled(nbNext));
    EXPECT_TRUE(enabled(nbLast));
    EXPECT_FALSE(enabled(nbPost));

    nav.Button(nbLast)->click();
    // The last button moved the data set itself, to record 3 of 3.
    EXPECT_EQ(Items->RecNo(), 3);
    EXPECT_TRUE(enabled(nbFirst));
    EXPECT_FALSE(enabled(nbNext));
    EXPECT_FALSE(enabled(nbLast));

    nav.Button(nbPrior)->click();
    EXPECT_TRUE(enabled(nbNext));
    EXPECT_TRUE(enabled(nbPrior));
    // moving the data set elsewhere updates the buttons too
    Items->First();
    EXPECT_FALSE(enabled(nbPrior));

    // Edit puts the data set into edit state. Post and cancel turn on and edit turns off, as in
    // the editing case of the rule table.
    nav.Button(nbEdit)->click();
    EXPECT_TRUE(enabled(nbPost));
    EXPECT_TRUE(enabled(nbCancel));
    EXPECT_FALSE(enabled(nbEdit));
    nav.Button(nbCancel)->click();
    EXPECT_EQ(Items->State(), dsBrowse);

    // the delete asks first; no keeps the record
    TestDialogs().Expect(QStringLiteral("Confirm"), QStringLiteral("Delete record?"), mrCancel);
    nav.Button(nbDelete)->click();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM items").toInt(), 3);

    // Closing the data set turns every button off, the closed case of the rule table.
    Items->Close();
    for (int i = 0; i < kNavigateBtnCount; ++i) EXPECT_FALSE(nav.Button(static_cast<TNavigateBtn>(i))->isEnabled());
}

TEST_F(DataControls, NavigatorShowsOnlyItsVisibleButtonsWithTheirHints) {
    TZxDBNavigatorBlock b;
    b.VisibleButtons = bits({nbFirst, nbLast});
    // The single hint lands on nbFirst. nbLast has no hint of its own and keeps its default text.
    b.Hints = {QStringLiteral("Go to the start")};
    auto object = Load(otDBNavigator, b, {0, 0, 100, 25});
    auto& nav = ControlOf<TZxDBNavigator>(*object);
    EXPECT_FALSE(nav.Button(nbFirst)->isHidden());
    EXPECT_TRUE(nav.Button(nbNext)->isHidden());
    EXPECT_EQ(nav.Button(nbFirst)->toolTip(), QStringLiteral("Go to the start"));
    EXPECT_EQ(nav.Button(nbLast)->toolTip(), QStringLiteral("Last record"));
    // With two buttons shown across a width of 100, each is 50 wide and the second starts at 50,
    // so hidden buttons take no room.
    EXPECT_EQ(nav.Button(nbLast)->geometry().left(), 50);
    EXPECT_EQ(nav.Button(nbLast)->geometry().width(), 50);
}

TEST_F(DataControls, AnEditShowsItsFieldAndWritesBackOnExit) {
    TZxDBEditBlock b;
    b.DataSetName = QStringLiteral("Items");
    b.DataField = QStringLiteral("name");
    auto object = Load(otDBEdit, b);
    auto& edit = ControlOf<TZxDBEdit>(*object);
    Bind(&edit);
    // Bound on record 1, the edit shows its name. Moving the data set to record 2 refreshes the
    // text with no call on the edit.
    EXPECT_EQ(edit.text(), QStringLiteral("Ada"));
    Items->Next();
    EXPECT_EQ(edit.text(), QStringLiteral("Bob"));

    page.show();
    edit.setFocus();
    edit.selectAll();
    // Typing starts edit state at once, but the field is written only when the control is left.
    QTest::keyClicks(&edit, QStringLiteral("Bea"));
    EXPECT_EQ(Items->State(), dsEdit);
    EXPECT_EQ(Items->FieldByName("name")->AsString(), QStringLiteral("Bob"));  // not yet written
    leave(edit);
    EXPECT_EQ(Items->FieldByName("name")->AsString(), QStringLiteral("Bea"));
    // Post stores the written field in the table row with id 2.
    Items->Post();
    EXPECT_EQ(Scalar("SELECT name FROM items WHERE id = 2").toString(), QStringLiteral("Bea"));

    // a field that does not exist shows nothing and cannot be typed into
    b.DataField = QStringLiteral("nosuch");
    auto other = Load(otDBEdit, b);
    auto& missing = ControlOf<TZxDBEdit>(*other);
    Bind(&missing);
    EXPECT_TRUE(missing.text().isEmpty());
    EXPECT_FALSE(missing.Link.Modified());
}

// A MaxLength of 0 is no limit: a text longer than a line edit's own
// default of 32,767 characters is shown, used and stored whole.
TEST_F(DataControls, LongTextsAreKeptWholeWithoutAMaxLength) {
    const QString longText(40000, u'x');
    // The long name is written straight into the table, and the data set is reopened so that it
    // reads the 40,000 characters.
    Exec(QStringLiteral("UPDATE items SET name = '%1' WHERE id = 1").arg(longText));
    Items->Close();
    Items->Open();
    TZxDBEditBlock b;
    b.DataSetName = QStringLiteral("Items");
    b.DataField = QStringLiteral("name");
    auto object = Load(otDBEdit, b);
    auto& edit = ControlOf<TZxDBEdit>(*object);
    Bind(&edit);
    EXPECT_EQ(edit.text().size(), longText.size());
    page.show();
    edit.setFocus();
    // end(false) moves the cursor to the end without selecting, so the typed y is appended: 40000
    // + 1 = 40001 characters are stored.
    edit.end(false);
    QTest::keyClicks(&edit, QStringLiteral("y"));
    leave(edit);
    Items->Post();
    EXPECT_EQ(Scalar("SELECT length(name) FROM items WHERE id = 1").toInt(), 40001);

    // Plain and masked edits whose stored Text is the long string keep it whole as well.
    TZxEditBlock plain;
    plain.Text = longText;
    auto plainObject = Load(otEdit, plain);
    EXPECT_EQ(ControlOf<TZxEdit>(*plainObject).text().size(), longText.size());
    TZxMaskEditBlock masked;
    masked.Text = longText;
    auto maskedObject = Load(otMaskEdit, masked);
    EXPECT_EQ(ControlOf<TZxMaskEdit>(*maskedObject).text().size(), longText.size());

    TZxDBGridBlock g;
    g.DataSetName = QStringLiteral("Items");
    auto gridObject = Load(otDBGrid, g, {0, 0, 400, 200});
    auto& grid = ControlOf<TZxDBGrid>(*gridObject);
    Bind(&grid);
    // The grid's cell editor is made directly through its delegate for row 0, column 1 (name), and
    // it must take the long text too.
    std::unique_ptr<QWidget> cell(grid.itemDelegate()->createEditor(grid.viewport(), QStyleOptionViewItem(),
                                                                    grid.GridModel().index(0, 1)));
    auto* line = qobject_cast<QLineEdit*>(cell.get());
    ASSERT_NE(line, nullptr);
    line->setText(longText);
    EXPECT_EQ(line->text().size(), longText.size());
}

TEST_F(DataControls, AnEditableComboWritesWhatIsTypedAndAReadOnlyOneShowsTheFieldAgain) {
    TZxDBComboBoxBlock b;
    b.DataSetName = QStringLiteral("Items");
    b.DataField = QStringLiteral("city");
    // The drop-down style gives an editable combo with its own line edit, which the typing below
    // goes through.
    b.Style = dcsDropDown;
    b.Items = {QStringLiteral("LON"), QStringLiteral("PAR")};
    auto object = Load(otDBComboBox, b);
    auto& combo = ControlOf<TZxDBComboBox>(*object);
    Bind(&combo);
    // made editable again, as a changed style does: still one hook on its line
    combo.ApplyProperties();
    ASSERT_NE(combo.lineEdit(), nullptr);
    EXPECT_EQ(combo.currentText(), QStringLiteral("LON"));
    page.show();
    combo.setFocus();
    combo.lineEdit()->selectAll();
    // ROM is not in the item list. Typing it still starts edit state, and it is written as typed
    // when the combo is left.
    QTest::keyClicks(combo.lineEdit(), QStringLiteral("ROM"));
    EXPECT_EQ(Items->State(), dsEdit);
    leave(combo);
    EXPECT_EQ(Items->FieldByName("city")->AsString(), QStringLiteral("ROM"));
    Items->Cancel();

    // The same block, now read-only: the typed key must leave both the shown text and the data set
    // untouched.
    b.ReadOnly = true;
    auto other = Load(otDBComboBox, b);
    auto& fixed = ControlOf<TZxDBComboBox>(*other);
    Bind(&fixed);
    fixed.setFocus();
    fixed.lineEdit()->selectAll();
    QTest::keyClicks(fixed.lineEdit(), QStringLiteral("X"));
    EXPECT_EQ(fixed.currentText(), QStringLiteral("LON"));
    EXPECT_EQ(Items->State(), dsBrowse);
}

TEST_F(DataControls, APostWritesWhatIsStillBeingTypedAndABadNumberKeepsTheEdit) {
    TZxDBEditBlock b;
    b.DataSetName = QStringLiteral("Items");
    b.DataField = QStringLiteral("price");
    auto object = Load(otDBEdit, b);
    auto& edit = ControlOf<TZxDBEdit>(*object);
    Bind(&edit);
    page.show();
    edit.setFocus();
    edit.selectAll();
    // The text is only typed and the edit is never left, so it is the post that makes the control
    // write.
    QTest::keyClicks(&edit, QStringLiteral("7.5"));
    Items->Post();  // the edit writes its text first
    EXPECT_DOUBLE_EQ(Scalar("SELECT price FROM items WHERE id = 1").toDouble(), 7.5);

    edit.selectAll();
    QTest::keyClicks(&edit, QStringLiteral("abc"));
    // Text that is not a number fails to convert when the control is left, and one error dialog is
    // expected.
    TestDialogs().Expect(QStringLiteral("Error"));
    leave(edit);
    EXPECT_TRUE(TestDialogs().AllExpectedShown());
    EXPECT_EQ(edit.text(), QStringLiteral("abc"));  // kept to be put right
    // The link stays marked modified. Cancelling the data set then drops the bad value, so the
    // stored 7.5 remains.
    EXPECT_TRUE(edit.Link.IsModified());
    Items->Cancel();
    EXPECT_DOUBLE_EQ(Scalar("SELECT price FROM items WHERE id = 1").toDouble(), 7.5);
}

TEST_F(DataControls, ChoicesWriteTheirValueAtOnce) {
    TZxDBCheckBoxBlock check;
    check.DataSetName = QStringLiteral("Items");
    check.DataField = QStringLiteral("flag");
    // Two accepted values separated by a semicolon. Record 1 holds Yes, so the box starts checked,
    // and unchecking writes ValueUnchecked.
    check.ValueChecked = QStringLiteral("Yes;Y");
    check.ValueUnchecked = QStringLiteral("No");
    auto checkObject = Load(otDBCheckBox, check);
    auto& box = ControlOf<TZxDBCheckBox>(*checkObject);
    Bind(&box);
    EXPECT_EQ(box.checkState(), Qt::Checked);
    // One click unchecks the box and writes No into the field at once, with no need to leave the
    // control.
    box.click();
    EXPECT_EQ(Items->FieldByName("flag")->AsString(), QStringLiteral("No"));
    Items->Post();

    TZxDBRadioGroupBlock radio;
    radio.DataSetName = QStringLiteral("Items");
    radio.DataField = QStringLiteral("city");
    radio.Items = {QStringLiteral("London"), QStringLiteral("Paris"), QStringLiteral("Rome")};
    // Three items but two values: the first two buttons map to LON and PAR, so record 1 (LON)
    // selects index 0 and record 2 (PAR) selects index 1.
    radio.Values = {QStringLiteral("LON"), QStringLiteral("PAR")};
    auto radioObject = Load(otDBRadioGroup, radio, {0, 0, 150, 120});
    auto& group = ControlOf<TZxDBRadioGroup>(*radioObject);
    Bind(&group);
    EXPECT_EQ(group.ItemIndex(), 0);
    Items->Next();
    EXPECT_EQ(group.ItemIndex(), 1);
    group.findChildren<QRadioButton*>()[2]->click();  // no value line: the item's text
    EXPECT_EQ(Items->FieldByName("city")->AsString(), QStringLiteral("Rome"));
    Items->Cancel();

    // Null and an unknown text give the grey state, matching ignores case (y, NO), and a boolean
    // true counts as checked.
    const struct {
        QVariant value;
        Qt::CheckState state;
    } states[] = {{QVariant(), Qt::PartiallyChecked}, {QStringLiteral("y"), Qt::Checked},
                  {QStringLiteral("NO"), Qt::Unchecked}, {QStringLiteral("maybe"), Qt::PartiallyChecked},
                  {true, Qt::Checked}};
    for (const auto& s : states) EXPECT_EQ(CheckStateOfValue(s.value, "Yes;Y", "No"), s.state) << s.value.toString().toStdString();
}

TEST_F(DataControls, LookupComboListsTheListDataSetAndStoresTheKey) {
    TZxDBLookupComboBoxBlock b;
    b.DataSetName = QStringLiteral("Items");
    b.DataField = QStringLiteral("city");
    b.ListDataSetName = QStringLiteral("Cities");
    b.KeyField = QStringLiteral("code");
    b.ListField = QStringLiteral("title");
    auto object = Load(otDBLookupComboBox, b);
    auto& combo = ControlOf<TZxDBLookupComboBox>(*object);
    Bind(&combo);
    // The list comes from the two Cities rows. It shows the title but stores the code, so LON
    // shows as London.
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.currentText(), QStringLiteral("London"));
    Items->Next();
    EXPECT_EQ(combo.currentText(), QStringLiteral("Paris"));
    combo.setCurrentIndex(0);
    EXPECT_EQ(Items->State(), dsBrowse);  // chosen by the program: nothing written
    emit combo.activated(0);               // chosen by the user
    EXPECT_EQ(Items->FieldByName("city")->AsString(), QStringLiteral("LON"));
    Items->Post();
    EXPECT_EQ(Scalar("SELECT city FROM items WHERE id = 2").toString(), QStringLiteral("LON"));

    // the clearing key (Ctrl+Delete) empties the field
    b.NullValueKey = 0x4000 | 0x2E;
    auto clearing = Load(otDBLookupComboBox, b);
    auto& cleared = ControlOf<TZxDBLookupComboBox>(*clearing);
    Bind(&cleared);
    QTest::keyClick(&cleared, Qt::Key_Delete);  // without Ctrl: not the key
    EXPECT_EQ(Items->State(), dsBrowse);
    // With Ctrl held, the field becomes null and the combo selects nothing, index -1.
    QTest::keyClick(&cleared, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(Items->FieldByName("city")->IsNull());
    EXPECT_EQ(cleared.currentIndex(), -1);
    Items->Cancel();
    // The key is reset to 0 so that the block loaded next has no clearing key.
    b.NullValueKey = 0;

    // a list data set that names no object: an empty list
    b.ListDataSetName = QStringLiteral("Nothing");
    auto other = Load(otDBLookupComboBox, b);
    auto& empty = ControlOf<TZxDBLookupComboBox>(*other);
    Bind(&empty);
    EXPECT_EQ(empty.count(), 0);
}

TEST_F(DataControls, AnImageShowsPngAndJpegBlobsAndRefusesOtherBytes) {
    QImage red(8, 6, QImage::Format_RGB32);
    red.fill(Qt::red);
    QSqlQuery q(db_);
    q.prepare(QStringLiteral("UPDATE items SET pic = ? WHERE id = ?"));
    // Record 1 gets a PNG, record 2 a JPEG of the same red picture, and record 3 bytes that are no
    // image. Refresh then rereads the blobs.
    for (const auto& [id, bytes] : {std::pair{1, encoded(red, "PNG")}, std::pair{2, encoded(red, "JPG")},
                                    std::pair{3, QByteArray("not a picture")}}) {
        q.addBindValue(bytes);
        q.addBindValue(id);
        ASSERT_TRUE(q.exec());
    }
    Items->Refresh();

    TZxDBImageBlock b;
    b.DataSetName = QStringLiteral("Items");
    b.DataField = QStringLiteral("pic");
    // Without centring, pixel (4, 4) of the 40 by 30 control is expected inside the 8 by 6
    // picture.
    b.Center = false;
    auto object = Load(otDBImage, b, {0, 0, 40, 30});
    auto& image = ControlOf<TZxDBImage>(*object);
    Bind(&image);
    ASSERT_TRUE(image.Picture().HasGraphic());
    EXPECT_EQ(image.Picture().Graphic()->GraphicClass(), TGraphicClass::PngImage);
    EXPECT_EQ(image.grab().toImage().pixelColor(4, 4), QColor(Qt::red));
    Items->Next();
    ASSERT_TRUE(image.Picture().HasGraphic());
    EXPECT_EQ(image.Picture().Graphic()->GraphicClass(), TGraphicClass::JPEGImage);
    // JPEG is lossy, so the red is checked within ranges rather than as an exact colour.
    const QColor jpeg = image.grab().toImage().pixelColor(4, 4);
    EXPECT_GT(jpeg.red(), 200);
    EXPECT_LT(jpeg.green(), 60);

    // Moving onto record 3 raises one error dialog naming the field, and the control is left with
    // no picture.
    TestDialogs().Expect(QStringLiteral("Error"), QStringLiteral("The field \"pic\" holds no picture that can be shown."));
    Items->Next();
    EXPECT_TRUE(TestDialogs().AllExpectedShown());
    EXPECT_FALSE(image.Picture().HasGraphic());
}

TEST_F(DataControls, LoadFromFileWritesABitmapIntoTheFieldAndLeavesTheClipboard) {
    QImage blue(5, 4, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    const QString file = dir_.filePath(QStringLiteral("blue.png"));
    ASSERT_TRUE(blue.save(file));
    // Text is put on the clipboard first, so the test can see that loading from a file leaves the
    // clipboard untouched.
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));

    TZxDBImageBlock b;
    b.DataSetName = QStringLiteral("Items");
    b.DataField = QStringLiteral("pic");
    auto object = Load(otDBImage, b, {0, 0, 40, 30});
    auto& image = ControlOf<TZxDBImage>(*object);
    Bind(&image);

    // no picture, text on the clipboard: cut, copy and paste are off
    image.UpdateMenuItems();
    const auto items = image.PopMenu()->actions();
    ASSERT_EQ(items.size(), 5);
    EXPECT_EQ(items[0]->text(), QStringLiteral("Load from File..."));
    EXPECT_TRUE(items[0]->isEnabled());
    EXPECT_FALSE(items[2]->isEnabled());
    EXPECT_FALSE(items[3]->isEnabled());
    EXPECT_FALSE(items[4]->isEnabled());

    // The test dialogs answer the open-file prompt with the blue PNG saved above.
    TestDialogs().ExpectOpenFile(file);
    image.LoadFromFile();
    EXPECT_EQ(Items->State(), dsEdit);
    const QByteArray stored = Items->FieldByName("pic")->AsBytes();
    // The field receives bitmap bytes starting with BM, not the PNG bytes of the file.
    EXPECT_TRUE(stored.startsWith("BM"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
    ASSERT_TRUE(image.Picture().HasGraphic());
    EXPECT_EQ(image.Picture().Image().pixelColor(1, 1), QColor(Qt::blue));
    Items->Post();
    EXPECT_EQ(Scalar("SELECT pic FROM items WHERE id = 1").toByteArray(), stored);

    // With a picture loaded, entries 2 and 3 turn on. items still holds the same action objects,
    // so no new list is read.
    image.UpdateMenuItems();
    EXPECT_TRUE(items[2]->isEnabled());
    EXPECT_TRUE(items[3]->isEnabled());
}

TEST_F(DataControls, MemoAndRichTextWriteTheirText) {
    TZxDBMemoBlock m;
    m.DataSetName = QStringLiteral("Items");
    m.DataField = QStringLiteral("name");
    auto memoObject = Load(otDBMemo, m, {0, 0, 100, 60});
    auto& memo = ControlOf<TZxDBMemo>(*memoObject);
    Bind(&memo);
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("Ada"));
    // Setting the text alone starts edit state, with no key typed.
    memo.setPlainText(QStringLiteral("two\nlines"));
    EXPECT_EQ(Items->State(), dsEdit);
    leave(memo);
    // The memo's \n line break is stored in the field as \r\n.
    EXPECT_EQ(Items->FieldByName("name")->AsString(), QStringLiteral("two\r\nlines"));
    Items->Cancel();
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("Ada"));  // the cancel shows the field again

    // A plain-text file is loaded into the rich-text control. The field then holds text beginning
    // {\rtf, while the control shows the plain words.
    const QString file = dir_.filePath(QStringLiteral("note.txt"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("plain note");
    }
    TZxDBRichTextBlock r;
    r.DataSetName = QStringLiteral("Items");
    r.DataField = QStringLiteral("name");
    auto richObject = Load(otDBRichText, r, {0, 0, 100, 60});
    auto& rich = ControlOf<TZxDBRichText>(*richObject);
    Bind(&rich);
    EXPECT_EQ(rich.toPlainText(), QStringLiteral("Ada"));
    ASSERT_EQ(rich.PopMenu()->actions().size(), 1);
    EXPECT_EQ(rich.PopMenu()->actions()[0]->shortcut(), QKeySequence(QStringLiteral("Ctrl+L")));
    TestDialogs().ExpectOpenFile(file);
    rich.LoadFromFile();
    EXPECT_EQ(Items->State(), dsEdit);
    EXPECT_TRUE(Items->FieldByName("name")->AsString().startsWith(QStringLiteral("{\\rtf")));
    Items->Post();
    EXPECT_EQ(rich.toPlainText(), QStringLiteral("plain note"));
}

TEST_F(DataControls, TextShowsItsFieldAndTheDesignFrameOnlyInTheDesigner) {
    TZxDBTextBlock b;
    b.DataSetName = QStringLiteral("Items");
    // The field nosuch leaves the text empty, so the only thing that can mark the white background
    // is the design frame. Pixel (10, 0) is off-white only with the design look.
    b.DataField = QStringLiteral("nosuch");
    b.Color = clWhite;
    for (const bool design : {true, false}) {
        auto object = Load(otDBText, b, {0, 0, 60, 17}, design);
        auto& text = ControlOf<TZxDBText>(*object);
        Bind(&text);
        const QImage shot = text.grab().toImage();
        EXPECT_EQ(shot.pixelColor(10, 0) != QColor(Qt::white), design) << design;
    }
    b.DataField = QStringLiteral("price");
    auto object = Load(otDBText, b);
    auto& text = ControlOf<TZxDBText>(*object);
    Bind(&text);
    EXPECT_EQ(text.text(), QStringLiteral("1.5"));
}

TEST_F(DataControls, AGridShowsTheRowsAndPostsAnEditedRowWhenAnotherBecomesCurrent) {
    TZxDBGridBlock b;
    b.DataSetName = QStringLiteral("Items");
    auto object = Load(otDBGrid, b, {0, 0, 400, 200});
    auto& grid = ControlOf<TZxDBGrid>(*object);
    Bind(&grid);
    auto& model = grid.GridModel();
    // Six columns, one per field of items in table order, so column 1 is name.
    ASSERT_EQ(model.columnCount(), 6);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("name"));
    EXPECT_EQ(model.index(1, 1).data().toString(), QStringLiteral("Bob"));
    EXPECT_EQ(grid.currentIndex().row(), 0);

    // Setting a cell in row 1 moves the data set to record 2, starts edit there and makes that row
    // current. The table keeps Bob until another row is chosen.
    EXPECT_TRUE(model.setData(model.index(1, 1), QStringLiteral("Bert"), Qt::EditRole));
    EXPECT_EQ(Items->RecNo(), 2);
    EXPECT_EQ(Items->State(), dsEdit);
    EXPECT_EQ(grid.currentIndex().row(), 1);
    EXPECT_EQ(Scalar("SELECT name FROM items WHERE id = 2").toString(), QStringLiteral("Bob"));
    // Choosing row 2 posts the pending edit before the data set moves to record 3.
    grid.setCurrentIndex(model.index(2, 1));
    EXPECT_EQ(Items->State(), dsBrowse);
    EXPECT_EQ(Items->RecNo(), 3);
    EXPECT_EQ(Scalar("SELECT name FROM items WHERE id = 2").toString(), QStringLiteral("Bert"));

    // a read-only grid refuses edits
    b.ReadOnly = true;
    auto locked = Load(otDBGrid, b, {0, 0, 400, 200});
    auto& lockedGrid = ControlOf<TZxDBGrid>(*locked);
    Bind(&lockedGrid);
    // With the read-only block, the model reports the cells as not editable.
    EXPECT_FALSE(lockedGrid.GridModel().flags(lockedGrid.GridModel().index(0, 1)) & Qt::ItemIsEditable);
}

TEST_F(DataControls, GridKeysDeleteAfterAskingAndAMissingDataSetShowsNothing) {
    TZxDBGridBlock b;
    b.DataSetName = QStringLiteral("Items");
    auto object = Load(otDBGrid, b, {0, 0, 400, 200});
    auto& grid = ControlOf<TZxDBGrid>(*object);
    Bind(&grid);
    // Record 2 is made current, so Ctrl+Delete targets id 2.
    Items->Next();
    TestDialogs().Expect(QStringLiteral("Confirm"), QStringLiteral("Delete record?"), mrCancel);
    QTest::keyClick(&grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM items").toInt(), 3);
    // The first answer cancels and the count stays 3. This OK answer deletes id 2, and the model
    // drops to two rows.
    TestDialogs().Expect(QStringLiteral("Confirm"), QStringLiteral("Delete record?"), mrOk);
    QTest::keyClick(&grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM items WHERE id = 2").toInt(), 0);
    EXPECT_EQ(grid.GridModel().rowCount(), 2);

    // Bind maps this name to no source, which leaves the grid with no source, no rows and no
    // columns.
    b.DataSetName = QStringLiteral("Nothing");
    auto other = Load(otDBGrid, b, {0, 0, 400, 200});
    auto& empty = ControlOf<TZxDBGrid>(*other);
    Bind(&empty);
    EXPECT_EQ(empty.DataSource(), nullptr);
    EXPECT_EQ(empty.GridModel().rowCount(), 0);
    EXPECT_EQ(empty.GridModel().columnCount(), 0);
}

TEST_F(DataControls, NavigatorInsertsAndPostsARecordTypedIntoAnEdit) {
    TZxDBNavigatorBlock n;
    n.DataSetName = QStringLiteral("Items");
    auto navObject = Load(otDBNavigator, n, {0, 0, 289, 25});
    auto& nav = ControlOf<TZxDBNavigator>(*navObject);
    Bind(&nav);
    TZxDBEditBlock e;
    e.DataSetName = QStringLiteral("Items");
    e.DataField = QStringLiteral("name");
    auto editObject = Load(otDBEdit, e);
    auto& edit = ControlOf<TZxDBEdit>(*editObject);
    Bind(&edit);

    // Insert starts a new record, and the bound edit shows it as empty.
    nav.Button(nbInsert)->click();
    EXPECT_EQ(Items->State(), dsInsert);
    EXPECT_TRUE(edit.text().isEmpty());
    QTest::keyClicks(&edit, QStringLiteral("Dee"));
    nav.Button(nbPost)->click();  // the edit writes before the post
    EXPECT_EQ(Items->State(), dsBrowse);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM items WHERE name = 'Dee'").toInt(), 1);
    // After the post the edit still shows Dee, because the inserted record stays current.
    EXPECT_EQ(edit.text(), QStringLiteral("Dee"));
}

TEST_F(DataControls, DesignedGridColumnsCarryTheirLookAndPickList) {
    TZxDBGridBlock b;
    b.DataSetName = QStringLiteral("Items");
    // Only titles, column lines and editing are set, and with these the row header is expected to
    // be hidden.
    b.Options = dgTitles | dgColLines | dgEditing;
    TDBGridColumn city;
    city.FieldName = QStringLiteral("city");
    city.TitleCaption = QStringLiteral("Town");
    city.Color = clYellow;
    city.Alignment = taCenter;
    city.PickList = {QStringLiteral("LON"), QStringLiteral("PAR"), QStringLiteral("ROM")};
    city.Width = 90;
    TDBGridColumn missing;
    missing.FieldName = QStringLiteral("nosuch");
    // Designed columns replace the field list: two columns, and the one for nosuch shows an empty
    // cell that cannot be edited.
    b.Columns = {city, missing};
    auto object = Load(otDBGrid, b, {0, 0, 300, 150});
    auto& grid = ControlOf<TZxDBGrid>(*object);
    Bind(&grid);
    auto& model = grid.GridModel();
    ASSERT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Town"));
    EXPECT_EQ(model.index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
    EXPECT_EQ(model.index(0, 0).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_TRUE(model.index(0, 1).data().toString().isEmpty());
    EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_EQ(grid.columnWidth(0), 90);
    EXPECT_FALSE(grid.verticalHeader()->isVisibleTo(&page));

    QStyleOptionViewItem option;
    // The pick list makes the delegate's editor a combo with three entries. setEditorData selects
    // the field's value, and setModelData writes the chosen one to the field.
    std::unique_ptr<QWidget> editor(grid.itemDelegate()->createEditor(grid.viewport(), option, model.index(0, 0)));
    auto* box = qobject_cast<QComboBox*>(editor.get());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->count(), 3);
    grid.itemDelegate()->setEditorData(box, model.index(0, 0));
    EXPECT_EQ(box->currentText(), QStringLiteral("LON"));
    box->setCurrentText(QStringLiteral("ROM"));
    grid.itemDelegate()->setModelData(box, &model, model.index(0, 0));
    EXPECT_EQ(Items->FieldByName("city")->AsString(), QStringLiteral("ROM"));
}

TEST_F(DataControls, AGridReadsOnlyTheRowsItShows) {
    // A 5000-row table built with a recursive query, labelled "row 1" to "row 5000".
    Exec("CREATE TABLE big (id INTEGER PRIMARY KEY, label VARCHAR(20))");
    Exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000)"
         " INSERT INTO big SELECT i, 'row ' || i FROM n");
    auto big = Table("big");
    TDataSource source;
    source.SetDataSet(big.get());
    TZxDBGridBlock b;
    b.DataSetName = QStringLiteral("Big");
    auto object = Load(otDBGrid, b, {0, 0, 300, 200});
    auto& grid = ControlOf<TZxDBGrid>(*object);
    // The lookup ignores the name and returns the local source, since Bind knows only Items and
    // Cities.
    grid.BindDataSources([&](const QString&) { return &source; });
    page.resize(400, 300);
    page.show();
    // grab paints the grid. Fewer than 5000 fetched rows shows that painting read only the rows it
    // needed.
    grid.grab();
    EXPECT_LT(big->FetchedCount(), 5000);
    EXPECT_EQ(grid.GridModel().index(0, 1).data().toString(), QStringLiteral("row 1"));
    // After scrolling to the bottom and handling the pending events, the model still reports more
    // than one row.
    grid.scrollToBottom();
    QApplication::processEvents();
    EXPECT_GT(grid.GridModel().rowCount(), 1);
}

// Rows far outside the data set's window of records are read again for the
// rows the grid shows, while the current record stays where it is.
TEST_F(DataControls, AGridScrolledFarIntoALargeTableShowsTheRowsThere) {
    // Eight record windows of rows, so the rows scrolled to below lie outside any single window.
    constexpr int kRows = TDataSet::kRecordWindow * 8;
    Exec("CREATE TABLE big (id INTEGER PRIMARY KEY, label VARCHAR(20))");
    Exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                        " INSERT INTO big SELECT i, 'row ' || i FROM n").arg(kRows));
    auto big = Table("big");
    TDataSource source;
    source.SetDataSet(big.get());
    TZxDBGridBlock b;
    b.DataSetName = QStringLiteral("Big");
    auto object = Load(otDBGrid, b, {0, 0, 300, 200});
    auto& grid = ControlOf<TZxDBGrid>(*object);
    grid.BindDataSources([&](const QString&) { return &source; });
    page.resize(400, 300);
    page.show();
    // Moving to the last record first puts the current record far from the rows scrolled to later.
    big->Last();
    const QAbstractItemModel& model = grid.GridModel();
    ASSERT_EQ(model.rowCount(), kRows);
    // Rows are visited out of order (middle, near the start, near the end, a third of the way), so
    // each jump leaves the rows read last.
    for (const int row : {kRows / 2, 3, kRows - 8, kRows / 3}) {
        grid.scrollTo(model.index(row, 1), QAbstractItemView::PositionAtTop);
        grid.grab();
        // Ids start at 1, so row r shows the label row r+1, and five rows further down, column 0
        // holds the id r+6.
        EXPECT_EQ(model.index(row, 1).data().toString(), QStringLiteral("row %1").arg(row + 1));
        EXPECT_EQ(model.index(row + 5, 0).data().toString(), QString::number(row + 6));
    }
    EXPECT_EQ(big->RecNo(), kRows);
    EXPECT_EQ(big->FieldByName("label")->AsString(), QStringLiteral("row %1").arg(kRows));
    // The grid is scrolled fully left before the shot is saved to the screenshot folder.
    grid.horizontalScrollBar()->setValue(0);
    QDir().mkpath(QuellScreenshotDir());
    EXPECT_TRUE(grid.grab().save(QuellScreenshotDir() + QStringLiteral("/grid_far_into_a_large_table.png")));
}

TEST_F(DataControls, ScreenshotOfABoundPage) {
    QImage red(30, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    QSqlQuery q(db_);
    // There is no WHERE clause, so every row gets the red PNG.
    q.prepare(QStringLiteral("UPDATE items SET pic = ?"));
    q.addBindValue(encoded(red, "PNG"));
    ASSERT_TRUE(q.exec());
    Items->Refresh();

    // Copies the block and points it at the given field of Items.
    const auto bound = [](auto block, const char* field) {
        block.DataSetName = QStringLiteral("Items");
        block.DataField = QString::fromLatin1(field);
        return block;
    };
    TZxDBGridBlock grid;
    grid.DataSetName = QStringLiteral("Items");
    TZxDBNavigatorBlock nav;
    nav.DataSetName = QStringLiteral("Items");
    auto check = bound(TZxDBCheckBoxBlock{}, "flag");
    check.ValueChecked = QStringLiteral("Yes");
    check.ValueUnchecked = QStringLiteral("No");
    check.Caption = QStringLiteral("Flag");
    auto list = bound(TZxDBListBoxBlock{}, "name");
    list.Items = {QStringLiteral("Ada"), QStringLiteral("Bob"), QStringLiteral("Cy")};
    auto combo = bound(TZxDBComboBoxBlock{}, "city");
    combo.Items = {QStringLiteral("LON"), QStringLiteral("PAR")};
    auto radio = bound(TZxDBRadioGroupBlock{}, "city");
    radio.Caption = QStringLiteral("City");
    radio.Items = {QStringLiteral("London"), QStringLiteral("Paris")};
    radio.Values = {QStringLiteral("LON"), QStringLiteral("PAR")};
    auto lookupList = bound(TZxDBLookupListBoxBlock{}, "city");
    auto lookupCombo = bound(TZxDBLookupComboBoxBlock{}, "city");
    // Both lookup blocks share TLookupListFields, so one loop sets the list data set, key field
    // and list field for each.
    for (TLookupListFields* l : {static_cast<TLookupListFields*>(&lookupList), static_cast<TLookupListFields*>(&lookupCombo)}) {
        l->ListDataSetName = QStringLiteral("Cities");
        l->KeyField = QStringLiteral("code");
        l->ListField = QStringLiteral("title");
    }
    auto text = bound(TZxDBTextBlock{}, "price");
    text.Color = clWhite;
    const auto edit = bound(TZxDBEditBlock{}, "name");
    const auto memo = bound(TZxDBMemoBlock{}, "name");
    const auto rich = bound(TZxDBRichTextBlock{}, "name");
    const auto image = bound(TZxDBImageBlock{}, "pic");
    const std::vector<std::pair<TObjectType, std::pair<const TKindBlock*, QRect>>> objects = {
        {otDBGrid, {&grid, {10, 10, 420, 110}}},
        {otDBNavigator, {&nav, {10, 125, 289, 25}}},
        {otDBEdit, {&edit, {10, 160, 120, 21}}},
        {otDBCheckBox, {&check, {140, 160, 97, 17}}},
        {otDBText, {&text, {250, 160, 80, 17}}},
        {otDBMemo, {&memo, {10, 190, 100, 60}}},
        {otDBListBox, {&list, {120, 190, 100, 60}}},
        {otDBComboBox, {&combo, {230, 190, 100, 24}}},
        {otDBRadioGroup, {&radio, {340, 160, 90, 90}}},
        {otDBLookupListBox, {&lookupList, {10, 260, 100, 60}}},
        {otDBLookupComboBox, {&lookupCombo, {120, 260, 100, 24}}},
        {otDBRichText, {&rich, {230, 260, 100, 60}}},
        {otDBImage, {&image, {340, 260, 90, 60}}},
    };
    std::vector<std::unique_ptr<TZxObject>> loaded;
    for (const auto& [kind, at] : objects) {
        // Objects are loaded and bound in list order, so loaded[2] is the edit, loaded[3] the
        // check box and loaded[10] the lookup combo.
        loaded.push_back(Load(kind, *at.first, at.second));
        Bind(loaded.back()->ObjectControl.data());
    }
    // Moving to record 2 (Bob, No, PAR) updates every bound control before the shot is taken.
    Items->Next();
    page.resize(440, 330);
    page.show();
    // The pixel (385, 290) checked below is the centre of the image box, which spans x 340 to 430
    // and y 260 to 320.
    const QImage shot = page.grab().toImage();
    QDir().mkpath(QuellScreenshotDir());
    shot.save(QuellScreenshotDir() + QStringLiteral("/data_controls.png"));
    EXPECT_EQ(ControlOf<TZxDBEdit>(*loaded[2]).text(), QStringLiteral("Bob"));
    EXPECT_EQ(ControlOf<TZxDBCheckBox>(*loaded[3]).checkState(), Qt::Unchecked);
    EXPECT_EQ(ControlOf<TZxDBLookupComboBox>(*loaded[10]).currentText(), QStringLiteral("Paris"));
    // the picture, centred in its box
    EXPECT_EQ(shot.pixelColor(385, 290), QColor(Qt::red));
}
