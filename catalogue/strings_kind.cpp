/*
 * Serves the Strings method kind. The method table names each method and its argument rows, which
 * follow the receiver row. The executor takes the string list from slot 0 and runs one method on
 * it. Slot 1 holds the result or the input, and only GetItem reads a third slot, for the index. A
 * receiver that is not a TStrings, an omitted result slot, a value that does not read, or an index
 * outside the list makes the call change nothing.
 */
#include "catalogue/strings_kind.h"

#include "catalogue/arguments.h"
#include "catalogue/host.h"
#include "catalogue/method_rows.h"
#include "catalogue/string_list.h"

#include <array>

namespace {
const std::array<TMethodRows, 7> kMethods = {{
    {"GetItem", {"vsor:~~ItemString", "ior:~~ItemIndex"}},
    {"GetItemCount", {"vior:~~Count"}},
    {"AddItem", {"sor:~~ItemString"}},
    {"DeleteItem", {"ior:~~ItemIndex"}},
    {"ClearItems", {}},
    {"GetItemsText", {"vsor:~~Text"}},
    {"SetItemsText", {"sor:~~Text"}},
}};

// A line index read from v and inside the list; -1 otherwise.
int LineIndex(const TVariable* v, const TStrings& list) {
    int32_t index = -1;
    // The value -1 stands for an omitted slot, a value that is not an integer and an index out of
    // range, so callers test only index >= 0; in a list of 3 lines, index 3 gives -1.
    if (IsArgumentOmitted(v) || !GetIntegerArgument(v, index)) return -1;
    return index >= 0 && index < list.Count() ? index : -1;
}
} // namespace

void StringsGetMethodNames(QStringList& list, bool) {
    AppendMethodNames(list, kMethods);
}

void StringsGetMethodArguments(QStringList& rows, const QString& methodName, bool) {
    // The receiver row is added before the name is looked up, so slot 0 is the list for every
    // method, even a name not in the table.
    rows << QStringLiteral("vor:~~Strings");
    const TMethodRows* method = FindMethodRows(kMethods, methodName);
    if (!method) return;
    AppendMethodRows(rows, *method);
}

void StringsExecuteMethod(const QString& methodName, TMethodArgs& args, int count, bool) {
    auto* list = ReceiverAs<TStrings>(MethodSlot(args, count, 0));
    if (!list) return;
    TVariable* slot1 = MethodSlot(args, count, 1);
    QString text;
    if (methodName == u"GetItem") {
        // GetItem needs both the result slot and the index slot; the result is left as it was when
        // the index is no line.
        if (count < 3 || IsArgumentOmitted(slot1)) return;
        const int index = LineIndex(MethodSlot(args, count, 2), *list);
        if (index >= 0) SetStringResult(slot1, list->Get(index));
    } else if (methodName == u"GetItemCount") {
        if (!IsArgumentOmitted(slot1)) SetIntegerResult(slot1, list->Count());
    } else if (methodName == u"AddItem") {
        if (GetStringArgument(slot1, text)) list->Add(text);
    } else if (methodName == u"DeleteItem") {
        const int index = LineIndex(slot1, *list);
        if (index >= 0) list->Delete(index);
    } else if (methodName == u"ClearItems") {
        list->Clear();
    } else if (methodName == u"GetItemsText") {
        if (!IsArgumentOmitted(slot1)) SetStringResult(slot1, list->Text());
    } else if (methodName == u"SetItemsText") {
        if (GetStringArgument(slot1, text)) list->SetText(text);
    }
}
