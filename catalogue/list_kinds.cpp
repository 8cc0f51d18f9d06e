#include "catalogue/list_kinds.h"

#include "catalogue/arguments.h"
#include "catalogue/control_methods.h"
#include "catalogue/method_rows.h"
#include "catalogue/string_list.h"
#include "catalogue/strings_kind.h"
#include "catalogue/web_control.h"
#include "model/kinds/choice.h"
#include "controls/choice_controls.h"

#include <array>

namespace {

// In list order; the combo box puts "SetText" (desktop projects) first.
const std::array<TMethodRows, 11> kListMethods = {{
    {"GetText", {"vsor:~~Text"}},
    {"SetItemIndex", {"ior:~~ItemIndex"}},
    {"GetItemIndex", {"vior:~~ItemIndex"}},
    {"SetFocus", {}},
    {"GetItem", {"vsor:~~ItemString", "ior:~~ItemIndex"}},
    {"GetItemCount", {"vior:~~Count"}},
    {"AddItem", {"sor:~~ItemString"}},
    {"DeleteItem", {"ior:~~ItemIndex"}},
    {"ClearItems", {}},
    {"GetItemsText", {"vsor:~~Text"}},
    {"SetItemsText", {"sor:~~Text"}},
}};
const TMethodRows kComboSetText = {"SetText", {"sor:~~Text"}};

bool IsItemMethod(const QString& m) {
    return m == u"GetItem" || m == u"GetItemCount" || m == u"AddItem" || m == u"DeleteItem" ||
           m == u"ClearItems" || m == u"GetItemsText" || m == u"SetItemsText";
}

bool IsComboMethod(const QString& m) {
    return m == QLatin1String(kComboSetText.name) || FindMethodRows(kListMethods, m);
}

// What the list box and the combo box share: the index, the focus and the
// items. False when the name is none of these.
template <typename Control> bool ExecuteListMethod(Control& control, const QString& m, TMethodArgs& args, int count) {
    if (m == u"SetItemIndex") {
        int32_t index = 0;
        if (GetIntegerArgument(MethodSlot(args, count, 1), index)) control.SetItemIndex(index);
    } else if (m == u"GetItemIndex") {
        SetIntegerResult(MethodSlot(args, count, 1), control.ItemIndex());
    } else if (m == u"SetFocus") {
        SetFocusWhenPossible(control);
    } else if (IsItemMethod(m)) {
        ExecuteOnObject(&StringsExecuteMethod, ItemStrings(&control), m, args, count, false);
    } else {
        return false;
    }
    return true;
}

// The web list and combo box: the same methods on the twin's block; the text
// of a combo box is its selected item's.
template <typename Block> void ExecuteWebList(IWebControl& list, const QString& m, TMethodArgs& args, int count) {
    auto* block = WebBlockOf<Block>(list);
    if (!block) return;
    TVariable* slot1 = MethodSlot(args, count, 1);
    const auto selectedText = [&] {
        const int index = block->ItemIndex;
        return index >= 0 && index < block->Items.size() ? block->Items[index] : QString();
    };
    if (m == u"GetText") {
        SetStringResult(slot1, selectedText());
    } else if (m == u"SetText") {
        // the web box shows one of its items: the first of exactly that text
        QString text;
        if (GetStringArgument(slot1, text))
            if (const qsizetype i = block->Items.indexOf(text); i >= 0) block->ItemIndex = static_cast<int32_t>(i);
    } else if (m == u"SetItemIndex") {
        int32_t index = 0;
        if (GetIntegerArgument(slot1, index)) block->ItemIndex = index;
    } else if (m == u"GetItemIndex") {
        SetIntegerResult(slot1, block->ItemIndex);
    } else if (m == u"SetFocus") {
        list.RequestFocus();
    } else if (IsItemMethod(m)) {
        ExecuteOnObject(&StringsExecuteMethod, list.ItemStrings(), m, args, count, true);
    }
}

} // namespace

// -- list box --------------------------------------------------------------

void ListBoxGetMethodNames(QStringList& list, bool) { AppendMethodNames(list, kListMethods); }

void ListBoxGetMethodArguments(QStringList& rows, const QString& m, bool) {
    rows << QStringLiteral("vor:~i62~~ListBox");
    if (const TMethodRows* method = FindMethodRows(kListMethods, m)) AppendMethodRows(rows, *method);
}

void ListBoxExecuteMethod(const QString& m, TMethodArgs& args, int count, bool isWeb) {
    if (isWeb) {
        if (IWebControl* list = WebReceiver(MethodSlot(args, count, 0), otListBox))
            if (FindMethodRows(kListMethods, m)) ExecuteWebList<TZxListBoxBlock>(*list, m, args, count);
        return;
    }
    auto* list = ReceiverAs<TZxListBox>(MethodSlot(args, count, 0));
    if (!list) return;
    if (m == u"GetText") {
        const int index = list->ItemIndex();
        SetStringResult(MethodSlot(args, count, 1),
                        index >= 0 && index < list->count() ? list->item(index)->text() : QString());
    } else {
        ExecuteListMethod(*list, m, args, count);
    }
}

// -- combo box -------------------------------------------------------------

void ComboBoxGetMethodNames(QStringList& list, bool isWeb) {
    if (!isWeb) list << QLatin1String(kComboSetText.name);
    AppendMethodNames(list, kListMethods);
}

void ComboBoxGetMethodArguments(QStringList& rows, const QString& m, bool) {
    rows << QStringLiteral("vor:~i63~~ComboBox");
    if (m == QLatin1String(kComboSetText.name)) AppendMethodRows(rows, kComboSetText);
    else if (const TMethodRows* method = FindMethodRows(kListMethods, m)) AppendMethodRows(rows, *method);
}

void ComboBoxExecuteMethod(const QString& m, TMethodArgs& args, int count, bool isWeb) {
    if (isWeb) {
        // "SetText" too: the web box takes any text, though web projects do not list it
        if (IWebControl* combo = WebReceiver(MethodSlot(args, count, 0), otComboBox))
            if (IsComboMethod(m)) ExecuteWebList<TZxComboBoxBlock>(*combo, m, args, count);
        return;
    }
    auto* combo = ReceiverAs<TZxComboBox>(MethodSlot(args, count, 0));
    if (!combo) return;
    if (m == u"SetText") {
        // a drop-down list: the first item of exactly that text is selected;
        // a text no item has changes nothing
        QString text;
        if (!GetStringArgument(MethodSlot(args, count, 1), text)) return;
        for (int i = 0; i < combo->count(); ++i)
            if (combo->itemText(i) == text) {
                combo->SetItemIndex(i);
                return;
            }
    } else if (m == u"GetText") {
        SetStringResult(MethodSlot(args, count, 1), combo->currentText());
    } else {
        ExecuteListMethod(*combo, m, args, count);
    }
}
