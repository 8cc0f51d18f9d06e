/*
 * Lists and runs the methods of the data grid and the data-aware controls. Each kind's three entry
 * points share one method table. Names come from that table. Argument rows are a receiver row
 * followed by the table's rows for the method. Execution checks the name, then takes the receiver
 * from slot 0, as a desktop control or, on a web page, as the kind's web twin. Item-list kinds
 * hand their items to the Strings executor through ExecuteOnObject. One macro stamps out the
 * focus-only kinds and another the item kinds.
 */
#include "catalogue/data_control_kinds.h"

#include "catalogue/control_methods.h"
#include "catalogue/method_kinds.h"
#include "catalogue/method_rows.h"
#include "catalogue/string_list.h"
#include "catalogue/strings_kind.h"
#include "catalogue/web_control.h"
#include "controls/data_aware_controls.h"
#include "controls/db_image_control.h"
#include "controls/grid_control.h"
#include "model/kinds/grid_navigator.h"
#include "platform/data_set.h"

#include <array>

namespace {
// An empty row list means the method takes no slot beyond the receiver row that appendRows always
// adds.
const std::array<TMethodRows, 1> kFocusMethods = {{{"SetFocus", {}}}};
// Offered only on a web page; the desktop grid offers kFocusMethods instead.
const std::array<TMethodRows, 2> kWebGridMethods = {{{"NextPage", {}}, {"PriorPage", {}}}};
// The item methods take the "Strings" kind's rows.
const std::array<TMethodRows, 8> kItemMethods = {{
    {"SetFocus", {}},
    {"GetItem", {"vsor:~~ItemString", "ior:~~ItemIndex"}},
    {"GetItemCount", {"vior:~~Count"}},
    {"AddItem", {"sor:~~ItemString"}},
    {"DeleteItem", {"ior:~~ItemIndex"}},
    {"ClearItems", {}},
    {"GetItemsText", {"vsor:~~Text"}},
    {"SetItemsText", {"sor:~~Text"}},
}};
// Desktop only: on a web page DBImage lists no names and its executor returns at once.
const std::array<TMethodRows, 1> kImageMethods = {{{"PasteFromClipboard", {}}}};
// Lets the web argument lookup still give the receiver row while finding no method rows after it.
const std::array<TMethodRows, 0> kNoMethods = {};

// The receiver row is appended even when m is unknown, so every caller gets at least one row;
// DBGrid asked for "Foo" gets only its receiver row.
template <typename Table> void appendRows(QStringList& rows, const char* receiver, const Table& methods, const QString& m) {
    rows << QLatin1String(receiver);
    if (const TMethodRows* method = FindMethodRows(methods, m)) AppendMethodRows(rows, *method);
}

// On a web page the receiver is the kind's twin; a receiver of another class
// does nothing.
IWebControl* webTwin(TMethodArgs& args, int count, int32_t kind) {
    return WebReceiver(MethodSlot(args, count, 0), static_cast<TObjectType>(kind));
}

// Every name but SetFocus is ignored. On the web the twin is asked for focus; on the desktop the
// receiver must be of class Control, or nothing happens.
template <typename Control> void focusOnly(const QString& m, TMethodArgs& args, int count, bool isWeb, int32_t kind) {
    if (m != u"SetFocus") return;
    if (isWeb) {
        if (IWebControl* twin = webTwin(args, count, kind)) twin->RequestFocus();
        return;
    }
    auto* control = ReceiverAs<Control>(MethodSlot(args, count, 0));
    if (control) SetFocusWhenPossible(*control);
}

// The item methods run the "Strings" kind's executor on the control's items
// (on the web: the twin's items).
template <typename Control> void itemMethods(const QString& m, TMethodArgs& args, int count, bool isWeb, int32_t kind,
                                             TStrings* (*itemsOf)(Control*)) {
    // Names outside kItemMethods return before any receiver lookup, so an unknown method never
    // reaches the control or its items.
    if (!FindMethodRows(kItemMethods, m)) return;
    if (isWeb) {
        IWebControl* twin = webTwin(args, count, kind);
        if (!twin) return;
        // SetFocus is in the item table but is not a string-list method, so it is handled here and
        // never passed to the Strings executor.
        if (m == u"SetFocus") twin->RequestFocus();
        else if (TStrings* items = twin->ItemStrings()) ExecuteOnObject(&StringsExecuteMethod, items, m, args, count, true);
        return;
    }
    auto* control = ReceiverAs<Control>(MethodSlot(args, count, 0));
    if (!control) return;
    if (m == u"SetFocus") {
        SetFocusWhenPossible(*control);
        return;
    }
    // The Strings executor gets the items list in slot 0 and the caller's other slots unchanged,
    // so slots 1 and 2 keep the order of the rows in kItemMethods.
    ExecuteOnObject(&StringsExecuteMethod, itemsOf(control), m, args, count, false);
}

// Moves the current record of a web grid's open data set by its row limit,
// when the grid shows rows from the current record (not from the first) and
// has a row limit; otherwise nothing happens.
void pageWebGrid(IWebControl& grid, bool forward) {
    const auto* block = WebBlockOf<TZxDBGridBlock>(grid);
    TDataSet* set = grid.WebDataSet();
    if (!block || !set || !set->Active() || block->WebFromStart || block->WebRowLimit < 1) return;
    // With a row limit of 10, NextPage moves the current record 10 forward and PriorPage 10 back.
    set->MoveBy(forward ? block->WebRowLimit : -block->WebRowLimit);
}

// Each item kind reads its items through the widget class that the cast names.
TStrings* listItems(TZxDBListBox* c) { return ItemStrings(static_cast<QListWidget*>(c)); }
TStrings* comboItems(TZxDBComboBox* c) { return ItemStrings(static_cast<QComboBox*>(c)); }

// The radio group's items as a string list; a change rebuilds its buttons.
class TRadioGroupItems final : public TStrings {
public:
    // Passing the group to TStrings makes it the list's parent, and radioItems relies on that to
    // find the same list again.
    explicit TRadioGroupItems(TZxDBRadioGroup* group) : TStrings(group), group_(group) {}
    // Every read goes to the group's own item list, so this object holds no copy that could go
    // stale.
    int Count() const override { return static_cast<int>(group_->Items().size()); }
    QString Get(int index) const override { return group_->Items().at(index); }
    // Each change hands a whole new list to SetItems: adding "C" to [A, B] sets [A, B, C].
    void Add(const QString& line) override { group_->SetItems(group_->Items() << line); }
    void Delete(int index) override {
        QStringList items = group_->Items();
        items.removeAt(index);
        group_->SetItems(items);
    }
    void Clear() override { group_->SetItems({}); }
    void SetLines(const QStringList& lines) override { group_->SetItems(lines); }

private:
    TZxDBRadioGroup* group_;  // the parent: alive as long as this list
};

// The first call creates the list as a child of the group. Later calls find that child, so each
// group keeps one list and repeated item calls add no more children.
TStrings* radioItems(TZxDBRadioGroup* group) {
    for (QObject* child : group->children())
        if (auto* list = dynamic_cast<TRadioGroupItems*>(child)) return list;
    return new TRadioGroupItems(group);
}
} // namespace

// -- grid ---------------------------------------------------------------------

void DBGridGetMethodNames(QStringList& list, bool isWeb) {
    // The desktop grid offers only SetFocus and the web grid offers only paging.
    if (isWeb) AppendMethodNames(list, kWebGridMethods);
    else AppendMethodNames(list, kFocusMethods);
}

void DBGridGetMethodArguments(QStringList& rows, const QString& m, bool isWeb) {
    if (isWeb) appendRows(rows, "vor:~i33~~DBGrid", kWebGridMethods, m);
    else appendRows(rows, "vor:~i33~~DBGrid", kFocusMethods, m);
}

void DBGridExecuteMethod(const QString& m, TMethodArgs& args, int count, bool isWeb) {
    if (isWeb) {
        // the web grid also takes the focus, though its list does not offer it
        IWebControl* grid = webTwin(args, count, otDBGrid);
        if (!grid) return;
        if (m == u"SetFocus") grid->RequestFocus();
        else if (m == u"NextPage" || m == u"PriorPage") pageWebGrid(*grid, m == u"NextPage");
        return;
    }
    // the pages of the web grid mean nothing on the desktop
    focusOnly<TZxDBGrid>(m, args, count, false, otDBGrid);
}

// -- the focus-only kinds -------------------------------------------------------------

#define QUELL_FOCUS_KIND(Name, Control, Kind, Row, WebToo)                                              \
    void Name##GetMethodNames(QStringList& list, bool) {                                                \
        AppendMethodNames(list, kFocusMethods);                                                         \
    }                                                                                                   \
    void Name##GetMethodArguments(QStringList& rows, const QString& m, bool isWeb) {                    \
        appendRows(rows, Row, kFocusMethods, m);                                                        \
    }                                                                                                   \
    void Name##ExecuteMethod(const QString& m, TMethodArgs& args, int count, bool isWeb) {              \
        if (isWeb && !(WebToo)) return;                                                                 \
        focusOnly<Control>(m, args, count, isWeb, Kind);                                                \
    }

// Each line expands to the three entry points of one kind. With WebToo false the executor returns
// on a web page, while the names and rows are still listed.
QUELL_FOCUS_KIND(DBEdit, TZxDBEdit, otDBEdit, "vor:~i35~~DBEdit", true)
QUELL_FOCUS_KIND(DBMemo, TZxDBMemo, otDBMemo, "vor:~i36~~DBMemo", true)
QUELL_FOCUS_KIND(DBCheckBox, TZxDBCheckBox, otDBCheckBox, "vor:~i37~~DBCheckBox", true)
QUELL_FOCUS_KIND(DBLookupListBox, TZxDBLookupListBox, otDBLookupListBox, "vor:~i41~~DBLookupListBox", true)
QUELL_FOCUS_KIND(DBLookupComboBox, TZxDBLookupComboBox, otDBLookupComboBox, "vor:~i42~~DBLookupComboBox", true)
// the rich text has no web control: on the web it does nothing
QUELL_FOCUS_KIND(DBRichText, TZxDBRichText, otDBRichText, "vor:~i43~~DBRichText", false)
#undef QUELL_FOCUS_KIND

// -- the item-list kinds -------------------------------------------------------------

#define QUELL_ITEM_KIND(Name, Control, Kind, Row, Items)                                                \
    void Name##GetMethodNames(QStringList& list, bool) { AppendMethodNames(list, kItemMethods); }       \
    void Name##GetMethodArguments(QStringList& rows, const QString& m, bool) {                          \
        appendRows(rows, Row, kItemMethods, m);                                                         \
    }                                                                                                   \
    void Name##ExecuteMethod(const QString& m, TMethodArgs& args, int count, bool isWeb) {              \
        itemMethods<Control>(m, args, count, isWeb, Kind, &Items);                                      \
    }

QUELL_ITEM_KIND(DBListBox, TZxDBListBox, otDBListBox, "vor:~i38~~DBListBox", listItems)
QUELL_ITEM_KIND(DBComboBox, TZxDBComboBox, otDBComboBox, "vor:~i39~~DBComboBox", comboItems)
QUELL_ITEM_KIND(DBRadioGroup, TZxDBRadioGroup, otDBRadioGroup, "vor:~i40~~DBRadioGroup", radioItems)
#undef QUELL_ITEM_KIND

// -- picture -------------------------------------------------------------------------

void DBImageGetMethodNames(QStringList& list, bool isWeb) {
    if (!isWeb) AppendMethodNames(list, kImageMethods);
}

// On a web page the receiver row is still given, with no method rows after it.
void DBImageGetMethodArguments(QStringList& rows, const QString& m, bool isWeb) {
    if (isWeb) appendRows(rows, "vor:~i44~~DBImage", kNoMethods, m);
    else appendRows(rows, "vor:~i44~~DBImage", kImageMethods, m);
}

void DBImageExecuteMethod(const QString& m, TMethodArgs& args, int count, bool isWeb) {
    if (isWeb) return;
    // Slot 0 must be a TZxDBImage; any other receiver or method name does nothing.
    auto* image = ReceiverAs<TZxDBImage>(MethodSlot(args, count, 0));
    if (image && m == u"PasteFromClipboard") image->PasteFromClipboard();
}
