/*
 * Lists and runs the methods of the table and query objects. The record, field and navigation
 * methods both kinds share are handled by executeShared. Each kind's own table (the filter for the
 * table, the statement text and running for the query) is tried only when the shared table has no
 * match. receiverBlock finds the data-set block from slot 0, through the desktop control or the
 * web twin, and all work is done on that block's data set. Open and Close go back through a
 * callback, so each kind activates its set in its own way and reports errors as its caller asks.
 */
#include "catalogue/data_set_kinds.h"

#include "catalogue/arguments.h"
#include "catalogue/host.h"
#include "catalogue/method_rows.h"
#include "catalogue/web_control.h"
#include "controls/data_set_controls.h"

#include <QtCore/QFile>
#include <array>

namespace {
// A row's position matches the slot the executor reads: SetValue takes the field name from slot 1
// and the value from slot 2.
const std::array<TMethodRows, 23> kShared = {{
    {"SetValue", {"sor:~~FieldName", "vsifcdbor:~~Value"}},
    {"GetValue", {"sor:~~FieldName", "vsifcdbor:~~ResultValue"}},
    {"SetFieldValue", {"sor:~~FieldName", "so:~~AsString", "io:~~AsInteger", "ifo:~~AsFloat", "do:~~AsDateTime", "bo:~~AsBoolean"}},
    {"GetFieldValue", {"sor:~~FieldName", "vso:~~AsString", "vio:~~AsInteger", "vfo:~~AsFloat", "vdo:~~AsDateTime", "vbo:~~AsBoolean"}},
    {"GetActive", {"vbor:~~Active"}},
    {"GetRecordCount", {"vior:~~RecordCount"}},
    {"GetState", {"vior:~~StateInteger"}},
    {"LoadBlobFromFile", {"sor:~~FieldName", "sor:~~FileName"}},
    {"SaveBlobToFile", {"sor:~~FieldName", "sor:~~FileName"}},
    {"Open", {}},
    {"Close", {}},
    {"First", {}},
    {"Last", {}},
    {"Prior", {}},
    {"Next", {}},
    {"Edit", {}},
    {"Append", {}},
    {"Insert", {}},
    {"Delete", {}},
    {"Post", {}},
    {"Cancel", {}},
    {"Refresh", {}},
    {"Locate", {"sor:~~KeyFieldName", "sor:~~KeyValue", "bo:~~CaseInsensitive", "bo:~~PartialKey"}},
}};
const std::array<TMethodRows, 1> kTableOwn = {{{"SetFilter", {"sor:~~Filter"}}}};
const std::array<TMethodRows, 2> kQueryOwn = {{{"SetSQL", {"sor:~~SQLStatement"}}, {"ExecuteSQL", {}}}};

// Used both to hide the blob methods from web lists and to skip them when they run on the web.
bool isBlobMethod(const QString& name) {
    return name == QLatin1String("LoadBlobFromFile") || name == QLatin1String("SaveBlobToFile");
}

// Web lists keep the table's order but drop the two blob methods, so a web list has 21 shared
// names.
void appendNames(QStringList& list, bool isWeb) {
    for (const TMethodRows& m : kShared)
        if (!isWeb || !isBlobMethod(QLatin1String(m.name))) list << QLatin1String(m.name);
}

// When a name is in both tables the shared table wins; the receiver row comes first in every case.
template <typename Own> void appendRows(QStringList& rows, const char* receiver, const Own& own, const QString& m) {
    rows << QLatin1String(receiver);
    if (const TMethodRows* method = FindMethodRows(kShared, m)) AppendMethodRows(rows, *method);
    else if (const TMethodRows* method = FindMethodRows(own, m)) AppendMethodRows(rows, *method);
}

// Null when slot 1 holds no string or the data set has no field of that name; callers then do
// nothing.
TField* fieldOf(TDataSet& set, TMethodArgs& args, int count) {
    QString name;
    if (!GetStringArgument(MethodSlot(args, count, 1), name)) return nullptr;
    return set.FindField(name);
}

// The field is set through the accessor that matches slot 2's variable type, so a string variable
// holding "12" sets the field as a string and leaves the conversion to the field. A colour goes in
// as its integer value, and other variable types are ignored.
void setValue(TDataSet& set, TMethodArgs& args, int count) {
    TField* f = fieldOf(set, args, count);
    TVariable* v = MethodSlot(args, count, 2);
    if (!f || !v) return;
    switch (v->VarType) {
    case vtString: {
        QString text;
        if (GetStringArgument(v, text)) f->SetAsString(text);
        return;
    }
    case vtInteger: {
        int32_t i = 0;
        if (GetIntegerArgument(v, i)) f->SetAsInteger(i);
        return;
    }
    case vtFloat: {
        double d = 0;
        if (GetFloatArgument(v, d)) f->SetAsFloat(d);
        return;
    }
    case vtDateTime: {
        double d = 0;
        if (GetDateTimeArgument(v, d)) f->SetAsDateTime(d);
        return;
    }
    case vtColor: {
        TColor c = 0;
        if (GetColorArgument(v, c)) f->SetAsInteger(static_cast<int32_t>(c));
        return;
    }
    case vtBoolean: {
        bool b = false;
        if (GetBooleanArgument(v, b)) f->SetAsBoolean(b);
        return;
    }
    default: return;
    }
}

// Mirrors setValue: the result is written in the type slot 2 already has, so the caller picks the
// conversion by the variable it passes. A colour slot gets the field's integer through IntValue
// directly.
void getValue(TDataSet& set, TMethodArgs& args, int count) {
    TField* f = fieldOf(set, args, count);
    TVariable* v = MethodSlot(args, count, 2);
    if (!f || !v) return;
    switch (v->VarType) {
    case vtString: SetStringResult(v, f->AsString()); return;
    case vtInteger: case vtColor: v->IntValue = f->AsInteger(); return;
    case vtFloat: SetFloatResult(v, f->AsFloat()); return;
    case vtDateTime: SetDateTimeResult(v, f->AsDateTime()); return;
    case vtBoolean: SetBooleanResult(v, f->AsBoolean()); return;
    default: return;
    }
}

// The first given slot from 2 on, by its slot's type.
void setFieldValue(TDataSet& set, TMethodArgs& args, int count) {
    TField* f = fieldOf(set, args, count);
    if (!f) return;
    // Slots 2 to 6 stand for string, integer, float, date-time and boolean. Omitted slots and
    // slots that cannot be read are skipped, and the first slot that sets the field ends the call.
    // With count 5 and slot 2 omitted, an integer in slot 3 sets the field and slot 4 is never
    // read.
    for (int k = 2; k < count && k <= 6; ++k) {
        TVariable* v = MethodSlot(args, count, k);
        if (IsArgumentOmitted(v)) continue;
        switch (k) {
        case 2: {
            QString text;
            if (!GetStringArgument(v, text)) continue;
            f->SetAsString(text);
            return;
        }
        case 3: {
            int32_t i = 0;
            if (!GetIntegerArgument(v, i)) continue;
            f->SetAsInteger(i);
            return;
        }
        case 4: {
            double d = 0;
            if (!GetFloatArgument(v, d)) continue;
            f->SetAsFloat(d);
            return;
        }
        case 5: {
            double d = 0;
            if (!GetDateTimeArgument(v, d)) continue;
            f->SetAsDateTime(d);
            return;
        }
        // Slot 6, the boolean, is the only index the loop bound leaves for this case.
        default: {
            bool b = false;
            if (!GetBooleanArgument(v, b)) continue;
            f->SetAsBoolean(b);
            return;
        }
        }
    }
}

void getFieldValue(TDataSet& set, TMethodArgs& args, int count) {
    TField* f = fieldOf(set, args, count);
    if (!f) return;
    // Unlike setFieldValue, this fills every given slot, so one call can read the field as a
    // string and as an integer at once.
    for (int k = 2; k < count && k <= 6; ++k) {
        TVariable* v = MethodSlot(args, count, k);
        if (IsArgumentOmitted(v)) continue;
        switch (k) {
        case 2: SetStringResult(v, f->AsString()); break;
        case 3: SetIntegerResult(v, f->AsInteger()); break;
        case 4: SetFloatResult(v, f->AsFloat()); break;
        case 5: SetDateTimeResult(v, f->AsDateTime()); break;
        default: SetBooleanResult(v, f->AsBoolean()); break;
        }
    }
}

void locate(TDataSet& set, TMethodArgs& args, int count) {
    // Both option slots must be present in the call, even if omitted, so a call with fewer than 5
    // slots does nothing.
    if (count < 5) return;
    QString key, value;
    if (!GetStringArgument(MethodSlot(args, count, 1), key) || !GetStringArgument(MethodSlot(args, count, 2), value)) return;
    TLocateOptions options;
    bool b = false;
    TVariable* caseSlot = MethodSlot(args, count, 3);
    // Case-insensitive only when slot 3 is given and reads true; an omitted or unreadable slot
    // means a case-sensitive search.
    options.CaseInsensitive = !IsArgumentOmitted(caseSlot) && GetBooleanArgument(caseSlot, b) && b;
    TVariable* partialSlot = MethodSlot(args, count, 4);
    b = true;
    // Partial key defaults the other way: an omitted or unreadable slot 4 gives true, so only an
    // explicit false asks for a whole-key match.
    options.PartialKey = IsArgumentOmitted(partialSlot) || !GetBooleanArgument(partialSlot, b) || b;
    set.Locate(key, value, options);
}

// Loads or saves a blob field's bytes; a file that cannot be read or written
// ends the running lists with the reason.
void blobFile(TDataSet& set, TMethodArgs& args, int count, bool load) {
    // A missing file name slot, an unknown field or a field that is not a blob returns without
    // touching any file.
    if (count < 3) return;
    TField* f = fieldOf(set, args, count);
    if (!f || !f->IsBlob()) return;
    QString fileName;
    if (!GetStringArgument(MethodSlot(args, count, 2), fileName)) return;
    QFile file(fileName);
    if (load) {
        if (!file.open(QIODevice::ReadOnly))
            throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
        // readAll does not report failure by itself, so the device error is checked after it.
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            throw EReadError(QStringLiteral("Cannot read file \"%1\". %2").arg(fileName, file.errorString()));
        f->SetAsBytes(bytes);
    } else {
        // The bytes are taken before the file is opened, so if reading the field fails no file has
        // been created or emptied.
        const QByteArray bytes = f->AsBytes();
        if (!file.open(QIODevice::WriteOnly))
            throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, file.errorString()));
        // A short write and a failed flush both count as a write failure.
        if (file.write(bytes) != bytes.size() || !file.flush())
            throw EWriteError(QStringLiteral("Cannot write file \"%1\". %2").arg(fileName, file.errorString()));
    }
}

// The methods both kinds share; false when m is none of them. A web page
// reads and writes no files of the server through a data set: there the blob
// methods do nothing.
bool executeShared(TZxDataSetBlock& block, const QString& m, TMethodArgs& args, int count, bool isWeb,
                   const std::function<void(bool act)>& activate) {
    TDataSet& set = block.DataSet();
    // Returning true claims the name, so the caller does not try its own methods for it either.
    if (isWeb && isBlobMethod(m)) return true;
    // Slot 1 is read once for the three getters that write their result there. Each getter checks
    // count first, so a call with only the receiver writes nothing.
    TVariable* slot1 = MethodSlot(args, count, 1);
    if (m == QLatin1String("SetValue")) { if (count >= 3) setValue(set, args, count); }
    else if (m == QLatin1String("GetValue")) { if (count >= 3) getValue(set, args, count); }
    else if (m == QLatin1String("SetFieldValue")) { if (count >= 3) setFieldValue(set, args, count); }
    else if (m == QLatin1String("GetFieldValue")) { if (count >= 3) getFieldValue(set, args, count); }
    else if (m == QLatin1String("GetActive")) { if (count >= 2 && !IsArgumentOmitted(slot1)) SetBooleanResult(slot1, set.Active()); }
    else if (m == QLatin1String("GetRecordCount")) { if (count >= 2 && !IsArgumentOmitted(slot1)) SetIntegerResult(slot1, set.RecordCount()); }
    else if (m == QLatin1String("GetState")) { if (count >= 2 && !IsArgumentOmitted(slot1)) SetIntegerResult(slot1, set.State()); }
    else if (m == QLatin1String("LoadBlobFromFile")) blobFile(set, args, count, true);
    else if (m == QLatin1String("SaveBlobToFile")) blobFile(set, args, count, false);
    else if (m == QLatin1String("Open")) activate(true);
    else if (m == QLatin1String("Close")) activate(false);
    else if (m == QLatin1String("First")) set.First();
    else if (m == QLatin1String("Last")) set.Last();
    else if (m == QLatin1String("Prior")) set.Prior();
    else if (m == QLatin1String("Next")) set.Next();
    else if (m == QLatin1String("Edit")) set.Edit();
    else if (m == QLatin1String("Append")) set.Append();
    else if (m == QLatin1String("Insert")) set.Insert();
    else if (m == QLatin1String("Delete")) set.Delete();
    else if (m == QLatin1String("Post")) set.Post();
    else if (m == QLatin1String("Cancel")) set.Cancel();
    else if (m == QLatin1String("Refresh")) set.Refresh();
    else if (m == QLatin1String("Locate")) locate(set, args, count);
    else return false;
    return true;
}
// The block of the receiver: on the desktop the object's control, on a web
// page its twin, whose data set belongs to the session's page.
template <typename Control, typename Block>
Block* receiverBlock(TMethodArgs& args, int count, bool isWeb, Block* (Control::*blockOf)() const) {
    // The block type's kKind names the kind that the web lookup accepts; a twin of another kind
    // gives null.
    const TVariable* slot = MethodSlot(args, count, 0);
    if (isWeb) {
        IWebControl* twin = WebReceiver(slot, Block::kKind);
        return twin ? WebBlockOf<Block>(*twin) : nullptr;
    }
    auto* control = ReceiverAs<Control>(slot);
    // The desktop path reads the block through the accessor passed as blockOf, such as
    // TZxDBTable::Table.
    return control ? (control->*blockOf)() : nullptr;
}
} // namespace

void DBTableGetMethodNames(QStringList& list, bool isWeb) {
    appendNames(list, isWeb);
    AppendMethodNames(list, kTableOwn);
}
void DBTableGetMethodArguments(QStringList& rows, const QString& m, bool) { appendRows(rows, "vor:~i31~~DBTable", kTableOwn, m); }
void DBTableExecuteMethod(const QString& m, TMethodArgs& args, int count, bool isWeb) {
    TZxDBTableBlock* block = receiverBlock(args, count, isWeb, &TZxDBTable::Table);
    if (!block) return;
    // a web page opens silently
    const int errorMessage = isWeb ? 0 : 1;
    // Open and Close run DoActive with errorMessage 1 on the desktop and 0 on a web page. Shared
    // methods return here, so only SetFilter reaches the code below.
    if (executeShared(*block, m, args, count, isWeb, [block, errorMessage](bool act) { block->DoActive(act, errorMessage); }))
        return;
    // An empty filter text turns filtering off, so SetFilter with "" shows all records again.
    if (m == QLatin1String("SetFilter") && count >= 2) {
        QString filter;
        if (!GetStringArgument(MethodSlot(args, count, 1), filter)) return;
        block->Table.SetFilter(filter);
        block->Table.SetFiltered(!filter.isEmpty());
    }
}

void DBQueryGetMethodNames(QStringList& list, bool isWeb) {
    appendNames(list, isWeb);
    AppendMethodNames(list, kQueryOwn);
}
void DBQueryGetMethodArguments(QStringList& rows, const QString& m, bool) { appendRows(rows, "vor:~i30~~DBQuery", kQueryOwn, m); }
void DBQueryExecuteMethod(const QString& m, TMethodArgs& args, int count, bool isWeb) {
    TZxDBQueryBlock* block = receiverBlock(args, count, isWeb, &TZxDBQuery::Query);
    if (!block) return;
    // As for the table, 0 on a web page and 1 on the desktop; the query also passes its form to
    // activation and to running the statement.
    const int errorMessage = isWeb ? 0 : 1;
    if (executeShared(*block, m, args, count, isWeb,
                      [block, errorMessage](bool act) { block->DoActive(block->Form, act, errorMessage); }))
        return;
    if (m == QLatin1String("SetSQL") && count >= 2) {
        QString sql;
        // Only stores the text in the block; nothing is run here.
        if (GetStringArgument(MethodSlot(args, count, 1), sql)) block->SQL = sql;
    } else if (m == QLatin1String("ExecuteSQL")) {
        block->DoExecuteSQL(block->Form, errorMessage);
    }
}
