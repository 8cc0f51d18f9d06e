// The methods of the grid and the data-aware controls through the
// catalogue's dispatch, on controls bound to a SQLite table.

#include "catalogue/data_control_kinds.h"
#include "controls/data_aware_controls.h"
#include "controls/db_image_control.h"
#include "controls/grid_control.h"
#include "tests/catalogue/control_methods_fixture.h"
#include "tests/controls/data_controls_fixture.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QRadioButton>

// Combines the method-call fixture with the database fixture. The database is opened after the
// base setup and closed before the base teardown, so controls load with the Items table available.
class DataControlKinds : public ControlMethodsTest, public TItemsDatabase {
protected:
    void SetUp() override {
        ControlMethodsTest::SetUp();
        Open();
    }
    void TearDown() override {
        Close();
        ControlMethodsTest::TearDown();
    }
    // Returns the method names for a kind, passing false as the third argument.
    QStringList Names(int32_t kind, bool isWeb) {
        QStringList names;
        GetMethodNames(kind, names, false, isWeb);
        return names;
    }
    // Returns the argument rows that GetMethodArguments gives for one method of a kind.
    QStringList Rows(int32_t kind, const char* method, bool isWeb = false) {
        QStringList rows;
        GetMethodArguments(rows, kind, QString::fromLatin1(method), isWeb);
        return rows;
    }
};

TEST_F(DataControlKinds, ListsAndRowsOfEveryKind) {
    // The four generic names, which every kind in the table must list with the web flag off; they
    // are removed before the comparison.
    const QStringList generic = {"SetEnabled", "GetEnabled", "SetVisible", "GetVisible"};
    const QStringList items = {"SetFocus", "GetItem", "GetItemCount", "AddItem", "DeleteItem", "ClearItems",
                               "GetItemsText", "SetItemsText"};
    const struct {
        int32_t kind;
        QStringList desktop, web;
        const char* receiver;
    } kinds[] = {
        {otDBGrid, {"SetFocus"}, {"NextPage", "PriorPage"}, "vor:~i33~~DBGrid"},
        {otDBEdit, {"SetFocus"}, {"SetFocus"}, "vor:~i35~~DBEdit"},
        {otDBMemo, {"SetFocus"}, {"SetFocus"}, "vor:~i36~~DBMemo"},
        {otDBCheckBox, {"SetFocus"}, {"SetFocus"}, "vor:~i37~~DBCheckBox"},
        {otDBListBox, items, items, "vor:~i38~~DBListBox"},
        {otDBComboBox, items, items, "vor:~i39~~DBComboBox"},
        {otDBRadioGroup, items, items, "vor:~i40~~DBRadioGroup"},
        {otDBLookupListBox, {"SetFocus"}, {"SetFocus"}, "vor:~i41~~DBLookupListBox"},
        {otDBLookupComboBox, {"SetFocus"}, {"SetFocus"}, "vor:~i42~~DBLookupComboBox"},
        {otDBRichText, {"SetFocus"}, {"SetFocus"}, "vor:~i43~~DBRichText"},
        {otDBImage, {"PasteFromClipboard"}, {}, "vor:~i44~~DBImage"},
        {otDBNavigator, {}, {}, nullptr},
        {otDBText, {}, {}, nullptr},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        // the kind's own methods follow or precede the generic four; compare them apart
        QStringList desktop = Names(k.kind, false), web = Names(k.kind, true);
        for (const QString& g : generic) {
            // Each generic name must appear in the desktop list; in the web list it is removed
            // only if present.
            EXPECT_TRUE(desktop.removeOne(g));
            web.removeOne(g);
        }
        EXPECT_EQ(desktop, k.desktop);
        EXPECT_EQ(web, k.web);
        // The receiver row is read from SetFocus's rows even for the image, whose lists lack
        // SetFocus, so the first row is expected whether or not the method is listed.
        if (k.receiver) { EXPECT_EQ(Rows(k.kind, "SetFocus").value(0), QString::fromLatin1(k.receiver)); }
    }
    EXPECT_EQ(Rows(otDBListBox, "GetItem"), (QStringList{"vor:~i38~~DBListBox", "vsor:~~ItemString", "ior:~~ItemIndex"}));
    EXPECT_EQ(Rows(otDBRadioGroup, "SetItemsText"), (QStringList{"vor:~i40~~DBRadioGroup", "sor:~~Text"}));
    EXPECT_EQ(Rows(otDBImage, "PasteFromClipboard"), (QStringList{"vor:~i44~~DBImage"}));
}

TEST_F(DataControlKinds, ItemMethodsChangeTheShownListNotTheData) {
    TZxDBComboBoxBlock b;
    b.DataSetName = QStringLiteral("Items");
    b.DataField = QStringLiteral("city");
    b.Items = {QStringLiteral("LON"), QStringLiteral("PAR")};
    auto combo = Load(otDBComboBox, b);
    // Binds the combo to the Items data, so the item methods run on a data-aware control.
    Bind(combo->ObjectControl.data());
    EXPECT_EQ(Call(*combo, "AddItem", {"ROM"}), std::nullopt);
    EXPECT_EQ(Call(*combo, "GetItemCount", {"@n"}), std::nullopt);
    EXPECT_EQ(Value("n"), "3");
    EXPECT_EQ(Call(*combo, "GetItem", {"@s", "2"}), std::nullopt);
    EXPECT_EQ(Value("s"), "ROM");
    // Adding an item changes only the shown list: the data set stays in browse and still has 3
    // records.
    EXPECT_EQ(Items->State(), dsBrowse);
    EXPECT_EQ(Items->RecordCount(), 3);
    EXPECT_EQ(Call(*combo, "DeleteItem", {"0"}), std::nullopt);
    EXPECT_EQ(Call(*combo, "GetItemsText", {"@s"}), std::nullopt);
    // Deleting "LON" leaves two lines, each followed by CR LF.
    EXPECT_EQ(Value("s"), "PAR\r\nROM\r\n");
    EXPECT_EQ(Items->State(), dsBrowse);

    TZxDBRadioGroupBlock r;
    r.DataSetName = QStringLiteral("Items");
    r.DataField = QStringLiteral("city");
    r.Items = {QStringLiteral("LON")};
    auto radio = Load(otDBRadioGroup, r, {0, 0, 150, 120});
    Bind(radio->ObjectControl.data());
    auto& group = ControlOf<TZxDBRadioGroup>(*radio);
    EXPECT_EQ(group.ItemIndex(), 0);
    EXPECT_EQ(Call(*radio, "SetItemsText", {"PAR\r\nLON"}), std::nullopt);
    EXPECT_EQ(group.findChildren<QRadioButton*>().size(), 2);
    EXPECT_EQ(group.ItemIndex(), 1);  // the record's value, under its new place
    // Index 5 is past the list, and the call still raises no error.
    EXPECT_EQ(Call(*radio, "GetItem", {"@s", "5"}), std::nullopt);
    EXPECT_EQ(Call(*radio, "ClearItems"), std::nullopt);
    EXPECT_EQ(Call(*radio, "GetItemCount", {"@n"}), std::nullopt);
    EXPECT_EQ(Value("n"), "0");

    TZxDBListBoxBlock l;
    // The list box is left unbound, and AddItem still adds to its shown list.
    auto list = Load(otDBListBox, l);
    EXPECT_EQ(Call(*list, "AddItem", {"x"}), std::nullopt);
    EXPECT_EQ(ControlOf<TZxDBListBox>(*list).count(), 1);
    // with the web flag the receiver must be a web twin: a desktop list does nothing
    EXPECT_EQ(Call(*list, "AddItem", {"x"}, true), std::nullopt);
    EXPECT_EQ(ControlOf<TZxDBListBox>(*list).count(), 1);
}

TEST_F(DataControlKinds, SetFocusOnlyOnAShownControl) {
    TZxDBEditBlock b;
    b.DataSetName = QStringLiteral("Items");
    b.DataField = QStringLiteral("name");
    auto edit = Load(otDBEdit, b);
    auto& control = ControlOf<TZxDBEdit>(*edit);
    // The control is hidden first; the page is shown and activated, yet SetFocus must not focus
    // the control.
    control.hide();
    page.show();
    page.activateWindow();
    EXPECT_EQ(Call(*edit, "SetFocus"), std::nullopt);
    EXPECT_FALSE(control.hasFocus());
    control.show();
    EXPECT_EQ(Call(*edit, "SetFocus"), std::nullopt);
    // The check also passes if the page did not become the active window, where no widget could
    // take focus.
    EXPECT_EQ(QApplication::focusWidget() == &control || !page.isActiveWindow(), true);
    // a receiver of another kind does nothing
    TZxDBMemoBlock m;
    auto memo = Load(otDBMemo, m);
    // The memo, given as an edit's receiver, is ignored and no error is raised.
    EXPECT_EQ(CallOn(otDBEdit, memo->ObjectControl.data(), "SetFocus"), std::nullopt);
}

TEST_F(DataControlKinds, PasteFromClipboardPutsThePictureIntoTheField) {
    TZxDBImageBlock b;
    b.DataSetName = QStringLiteral("Items");
    b.DataField = QStringLiteral("pic");
    auto image = Load(otDBImage, b);
    Bind(image->ObjectControl.data());
    // Plain text on the clipboard is not a picture, so the data set is not put into edit.
    QGuiApplication::clipboard()->setText(QStringLiteral("only text"));
    EXPECT_EQ(Call(*image, "PasteFromClipboard"), std::nullopt);
    EXPECT_EQ(Items->State(), dsBrowse);

    QImage green(3, 3, QImage::Format_RGB32);
    green.fill(Qt::green);
    QGuiApplication::clipboard()->setImage(green);
    EXPECT_EQ(Call(*image, "PasteFromClipboard", {}, true), std::nullopt);  // nothing on the web
    EXPECT_EQ(Items->State(), dsBrowse);
    // A picture on the clipboard puts the data set into edit and stores the image in the field as
    // bytes starting with the bitmap header "BM"; the control shows the same green pixel.
    EXPECT_EQ(Call(*image, "PasteFromClipboard"), std::nullopt);
    EXPECT_EQ(Items->State(), dsEdit);
    EXPECT_TRUE(Items->FieldByName("pic")->AsBytes().startsWith("BM"));
    EXPECT_EQ(ControlOf<TZxDBImage>(*image).Picture().Image().pixelColor(1, 1), QColor(Qt::green));
}

TEST_F(DataControlKinds, TheWebGridPagesAreForWebPagesOnly) {
    TZxDBGridBlock b;
    b.DataSetName = QStringLiteral("Items");
    auto grid = Load(otDBGrid, b, {0, 0, 300, 150});
    Bind(grid->ObjectControl.data());
    // Without the web flag, NextPage does nothing, so the record number stays 1.
    EXPECT_EQ(Call(*grid, "NextPage"), std::nullopt);
    EXPECT_EQ(Items->RecNo(), 1);
    // with the web flag the receiver must be a web twin: a desktop grid does nothing
    EXPECT_EQ(Call(*grid, "NextPage", {}, true), std::nullopt);
    EXPECT_EQ(Items->RecNo(), 1);
}
