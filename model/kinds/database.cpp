/*
 * Stores, loads and opens the data sets of table and query objects, fills a query's statement from
 * parameter values taken from other page objects, builds persistent fields and runs the record
 * commands. Opening runs prepareOpen (close, link the named connection, check it is connected),
 * then DoSQL for a query, then openDataSet, which installs display formats only after a successful
 * open. The errorMessage level sets how failures surface: 0 is silent, 1 shows a box and swallows
 * the failure, and 2 or more lets the data set's exception reach the caller. Each block owns its
 * data set and a data source that its constructors link to it.
 */
#include "model/kinds/database.h"

#include "model/block_io.h"
#include "model/db_connection.h"
#include "model/db_records.h"
#include "model/errors.h"
#include "model/globals.h"
#include "model/kinds/choice.h"
#include "model/kinds/text_button.h"
#include "model/kinds/text_entry.h"
#include "model/stream_primitives.h"
#include "platform/dialogs.h"
#include "platform/format.h"

namespace {
const QString kInformation = QStringLiteral("Information");

void box(const QString& text, TMsgDlgType icon) {
    // The caption is "Information" whatever the icon, and nothing shows while ErrorBoxesAllowed is
    // false.
    if (ErrorBoxesAllowed()) MessageDlg(kInformation, text, icon, mbOK);
}

// The box of a parameter without a usable value (errorMessage 1 or more).
bool sqlParamFailure(const QString& name, const char* reason, const QString& detail, int errorMessage) {
    // For name "id", a reason of ": Object can not be found. " and detail "Edit1", the box reads
    // SQLParameter "id": Object can not be found. "Edit1".
    if (errorMessage > 0 && ErrorBoxesAllowed())
        MessageDlg(QStringLiteral("SQLParameter Error"),
                   QStringLiteral("SQLParameter \"%1\"%2\"%3\"").arg(name, QString::fromLatin1(reason), detail), mtError,
                   mbOK);
    // Always false, so a caller can fail with return sqlParamFailure(...).
    return false;
}

// Older blocks hold three events; the two added later go at the end.
void completeEvents(TZxActionsGroup& group) {
    // A group of four or more entries is left as read; one of three becomes five, with AfterPost
    // and AfterDelete appended after the existing entries.
    if (group.ActionsGroup.size() >= 4) return;
    for (const char* name : {"AfterPost", "AfterDelete"}) {
        group.ActionsGroup.emplace_back();
        group.ActionsGroup.back().StringParam = QString::fromLatin1(name);
    }
}
} // namespace

// Each event is an entry whose StringParam holds its name and which has no actions yet.
TZxActionsGroup DataSetEventGroup() {
    TZxActionsGroup group;
    for (const char* name : {"AfterScroll", "AfterInsert", "AfterPost", "AfterDelete", "OnCalcFields"}) {
        group.ActionsGroup.emplace_back();
        group.ActionsGroup.back().StringParam = QString::fromLatin1(name);
    }
    return group;
}

// ---------------------------------------------------------------- shared

TZxDataSetBlock::TZxDataSetBlock() : CustomEvents(DataSetEventGroup()) {}

// Form, ObjectName and the data source are not copied: the copy starts with a null Form, an empty
// name and an unlinked source, which the derived copy constructors relink to their own data set.
TZxDataSetBlock::TZxDataSetBlock(const TZxDataSetBlock& o)
    : TKindBlock(o), IDataSetObject(o), DatabaseName(o.DatabaseName), Active(o.Active), Fields(o.Fields),
      CalFields(o.CalFields), FieldFormats(o.FieldFormats), CustomEvents(o.CustomEvents) {}

TZxDataSetBlock::~TZxDataSetBlock() = default;

// The data set is closed and relinked even when act is false, so deactivating closes it and
// returns null. If no connection has the name, it is given an empty QSqlDatabase.
TZxDBConnection* TZxDataSetBlock::prepareOpen(bool act, int errorMessage) {
    TSqlDataSet& set = DataSet();
    set.Close();
    TZxDBConnection* connection = FindDBConnection(DatabaseName);
    set.SetConnection(connection ? connection->Database() : QSqlDatabase());
    if (!act) return nullptr;
    // Each stop below returns null, and a box shows only when errorMessage is not 0.
    if (DatabaseName.isEmpty()) {
        if (errorMessage != 0) box(QStringLiteral("Database property is missing."), mtInformation);
        return nullptr;
    }
    connection = FindDBConnection(DatabaseName);
    if (!connection) {
        if (errorMessage != 0)
            box(QStringLiteral("Database connection can not be found \"%1\".").arg(DatabaseName), mtInformation);
        return nullptr;
    }
    // In the player, or at level 0, an unconnected database stops the open silently. In the
    // designer the user is asked first, and the open stops if DoOpen leaves the connection
    // unconnected.
    if (!connection->Connected()) {
        // the player opens no connection on its own, whatever the level
        if (!IsDesigner || errorMessage == 0) return nullptr;
        if (!ErrorBoxesAllowed()) return nullptr;
        if (MessageDlg(kInformation,
                       QStringLiteral("The database connection \"%1\" is not connected. Open it?").arg(DatabaseName),
                       mtConfirmation, mbYesNo) != mrYes)
            return nullptr;
        connection->DoOpen(errorMessage);
        if (!connection->Connected()) return nullptr;
    }
    // Linked again because DoOpen may have just opened the connection's database.
    set.SetConnection(connection->Database());
    return connection;
}

void TZxDataSetBlock::openDataSet(int errorMessage, const QString& failureText, IDataSetForm* form) {
    TSqlDataSet& set = DataSet();
    // At level 2 or more an exception from Open leaves this method before the display formats are
    // applied.
    if (errorMessage >= 2) {
        set.Open();  // a failure reaches the caller, and nothing further is done
    } else {
        try {
            set.Open();
        } catch (const Exception& e) {
            // the database's own reason on a line of its own
            if (errorMessage == 1) box(e.Message.isEmpty() ? failureText : failureText + u'\n' + e.Message, mtError);
            return;
        } catch (...) {
            if (errorMessage == 1) box(failureText, mtError);
            return;
        }
    }
    applyDisplayFormats(form);
}

// A format applies to a field when its Format is not empty and its name matches the field's name
// ignoring case. A matching field gets a get-text handler that forwards to the form, or none when
// form is null. A numeric field also takes the format as its EditFormat, so when several formats
// match, the last one in the list sets it.
void TZxDataSetBlock::applyDisplayFormats(IDataSetForm* form) {
    if (FieldFormats.empty()) return;
    for (const auto& field : DataSet().Fields()) {
        for (const TFieldFormat& f : FieldFormats) {
            if (f.Format.isEmpty() || f.FieldName.toUpper() != field->FieldName().toUpper()) continue;
            if (form)
                field->OnGetText = [form](TField& sender, QString& text, bool display) {
                    form->DBDataSetFieldGetText(sender, text, display);
                };
            if (field->IsNumeric()) field->EditFormat = f.Format;
        }
    }
}

// This order must match the reads at the start of each LoadFromStream: version, formats, events,
// lock type, calculated fields.
void TZxDataSetBlock::writeHead(TStream& s, TBlockWriter& w, int32_t version) const {
    s.WriteInt32(version);
    auto formats = FieldFormats;
    w.Records(formats);
    auto events = CustomEvents;
    w.Group(events);
    s.WriteByte(DataSet().LockType);
    auto cal = CalFields;
    w.Records(cal);
}

// ---------------------------------------------------------------- table

TZxDBTableBlock::TZxDBTableBlock() { DataSource().SetDataSet(&Table); }

// Only the table's settings are copied. The copy's data set starts closed, and its data source is
// linked to this copy's own Table, not to the other object's.
TZxDBTableBlock::TZxDBTableBlock(const TZxDBTableBlock& o) : TZxDataSetBlock(o), MasterSource(o.MasterSource) {
    Table.LockType = o.Table.LockType;
    Table.SetStoredFilter(o.Table.Filter());
    Table.SetFiltered(o.Table.Filtered());
    Table.IndexFieldNames = o.Table.IndexFieldNames;
    Table.IndexName = o.Table.IndexName;
    Table.SetMasterFields(o.Table.MasterFields());
    Table.TableName = o.Table.TableName;
    DataSource().SetDataSet(&Table);
}

std::unique_ptr<TKindBlock> TZxDBTableBlock::Clone() const { return std::make_unique<TZxDBTableBlock>(*this); }

bool TZxDBTableBlock::SaveToStream(TStream& s) const {
    return RunBlock(kWriteSite, [&] {
        TBlockWriter w(s);
        writeHead(s, w, kVersion);
        QString text = DatabaseName;
        w.String(text);
        // The data set's current open state is written, not the Active member.
        s.WriteBool(Table.Active());
        for (QString t : {Table.Filter()}) w.String(t);
        s.WriteBool(Table.Filtered());
        for (QString t : {Table.IndexFieldNames, Table.IndexName, Table.MasterFields(), Table.TableName, MasterSource})
            w.String(t);
        auto fields = Fields;
        w.Records(fields);
    });
}

// A version ReadBlockVersion refuses throws ENestedFailure, so RunBlock reports failure at
// kReadSite. Parts stored only by later versions are read only when the version has them: the
// events from 3 and the lock type from 2. Older blocks keep the constructor's values for these.
bool TZxDBTableBlock::LoadFromStream(TStream& s) {
    return RunBlock(kReadSite, [&] {
        const auto v = ReadBlockVersion(s, kVersion);
        if (!v) throw ENestedFailure{};
        TBlockReader r(s, *v);
        FieldFormats.clear();
        r.Records(FieldFormats, 4);
        if (*v >= 3) {
            r.Group(CustomEvents);
            // Events read from an older three-event block are topped up to five.
            completeEvents(CustomEvents);
        }
        if (*v >= 2) Table.LockType = ReadEnum<TLockType>(s, ltBatchOptimistic + 1);
        r.Records(CalFields, 1);
        r.String(DatabaseName);
        // The stored open state is only recorded here; opening is left to the page.
        Active = s.ReadBool();
        QString text;
        r.String(text);
        Table.SetStoredFilter(text);
        Table.SetFiltered(s.ReadBool());
        r.String(text);
        // An empty stored name keeps the index setting the table already has.
        if (!text.isEmpty()) Table.IndexFieldNames = text;
        r.String(text);
        if (!text.isEmpty()) Table.IndexName = text;
        r.String(text);
        Table.SetMasterFields(text);
        r.String(Table.TableName);
        r.String(MasterSource);
        r.Records(Fields);
    });
}

// With act false, prepareOpen closes the table and returns null, so nothing opens. The handlers
// installed on open go to the Form the page set.
void TZxDBTableBlock::DoActive(bool act, int errorMessage) {
    if (!prepareOpen(act, errorMessage)) return;
    openDataSet(errorMessage, QStringLiteral("Failed to open DBTable \"%1\".").arg(ObjectName), Form);
}

// A master that SetMasterSource refuses with EDatabaseError leaves the table with no master. Any
// other exception reaches the caller.
void TZxDBTableBlock::LinkMaster(TDataSource* master) {
    try {
        Table.SetMasterSource(master);
    } catch (const EDatabaseError&) {
        Table.SetMasterSource(nullptr);
    }
}

// ---------------------------------------------------------------- query

TZxDBQueryBlock::TZxDBQueryBlock() { DataSource().SetDataSet(&Query); }

// The designed SQL and Params are copied, but not Query.SQL or its bound values. DoSQL rebuilds
// them before the next open.
TZxDBQueryBlock::TZxDBQueryBlock(const TZxDBQueryBlock& o) : TZxDataSetBlock(o), Params(o.Params), SQL(o.SQL) {
    Query.LockType = o.Query.LockType;
    DataSource().SetDataSet(&Query);
}

std::unique_ptr<TKindBlock> TZxDBQueryBlock::Clone() const { return std::make_unique<TZxDBQueryBlock>(*this); }

bool TZxDBQueryBlock::SaveToStream(TStream& s) const {
    return RunBlock(kWriteSite, [&] {
        TBlockWriter w(s);
        writeHead(s, w, kVersion);
        auto params = Params;
        w.Records(params);
        QString text = DatabaseName;
        w.String(text);
        s.WriteBool(Query.Active());
        // The designed statement with its parameter names is stored, not the bound Query.SQL.
        text = SQL;
        w.String(text);
        auto fields = Fields;
        w.Records(fields);
    });
}

// The same layout as the table's read, with each version gate one higher: events from 4, lock type
// from 3. Params follow the calculated fields.
bool TZxDBQueryBlock::LoadFromStream(TStream& s) {
    return RunBlock(kReadSite, [&] {
        const auto v = ReadBlockVersion(s, kVersion);
        if (!v) throw ENestedFailure{};
        TBlockReader r(s, *v);
        FieldFormats.clear();
        r.Records(FieldFormats, 5);
        if (*v >= 4) {
            r.Group(CustomEvents);
            completeEvents(CustomEvents);
        }
        if (*v >= 3) Query.LockType = ReadEnum<TLockType>(s, ltBatchOptimistic + 1);
        r.Records(CalFields, 2);
        r.Records(Params, 1);
        r.String(DatabaseName);
        Active = s.ReadBool();
        r.String(SQL);
        r.Records(Fields);
    });
}

void TZxDBQueryBlock::DoActive(IDataSetForm* form, bool act, int errorMessage) {
    // prepareOpen must run first: it sets the query's connection, from which DoSQL takes the SQL
    // dialect.
    if (!prepareOpen(act, errorMessage)) return;
    if (!DoSQL(form, errorMessage)) return;
    openDataSet(errorMessage, QStringLiteral("Failed to open DBQuery \"%1\". SQL: %2").arg(ObjectName, Query.SQL), form);
}

// Only parameters with a name that the SQL uses under the dialect are bound. For Params a, b, a,
// the values are (a, first a's value) and (b, b's value), and the second a is skipped. Any failure
// returns false before Query.SQL or Query.Parameters is changed.
bool TZxDBQueryBlock::DoSQL(IDataSetForm* form, int errorMessage) {
    const TSqlDialect dialect = SqlDialectOf(Query.Connection());
    std::vector<std::pair<QString, QString>> values;  // name, value
    for (const TSQLParam& p : Params) {
        if (p.Name.isEmpty() || !SQLUsesParameter(SQL, p.Name, dialect)) continue;
        // a name given twice takes the first parameter's value
        bool seen = false;
        for (const auto& v : values) seen = seen || v.first == p.Name;
        if (seen) continue;
        QString value;
        if (!GetSQLParamValue(form, p, errorMessage, value)) return false;
        values.emplace_back(p.Name, value);
    }
    TBoundStatement bound = BindSQLParameters(SQL, values, dialect);
    // The binder reports a value it could not place where a name goes. This fails like a parameter
    // without a value.
    if (!bound.RefusedName.isEmpty())
        return sqlParamFailure(bound.RefusedName, ": The value can not be used as a name. ", bound.RefusedValue,
                               errorMessage);
    Query.SQL = std::move(bound.Text);
    Query.Parameters = std::move(bound.Values);
    return true;
}

// Always opens the connection with act true. A failure of the statement itself gives a box without
// the database's reason, unlike a failed open.
void TZxDBQueryBlock::DoExecuteSQL(IDataSetForm* form, int errorMessage) {
    if (!prepareOpen(true, errorMessage)) return;
    if (!DoSQL(form, errorMessage)) return;
    if (errorMessage >= 2) {
        Query.ExecSQL();
    } else {
        try {
            Query.ExecSQL();
        } catch (...) {
            if (errorMessage == 1)
                box(QStringLiteral("Failed to ExecuteSQL \"%1\". SQL: %2").arg(ObjectName, Query.SQL), mtError);
            return;
        }
    }
    // a command leaves the query closed: it has no fields to format
}

// ---------------------------------------------------------------- parameters


bool GetSQLParamValue(IDataSetForm* form, const TSQLParam& p, int errorMessage, QString& value) {
    // Each failure shows the parameter box when errorMessage is 1 or more and returns false,
    // leaving value as it was.
    const auto fail = [&](const char* reason, const QString& detail) {
        return sqlParamFailure(p.Name, reason, detail, errorMessage);
    };
    // A null form fails the same way as a name that finds no object.
    TZxObject* o = form ? form->GetZxObjectFromName(p.ObjectName) : nullptr;
    if (!o) return fail(": Object can not be found. ", p.ObjectName);
    // An object with a kind block is brought up to date with its control first, so the value is
    // what the page currently shows.
    if (o->Properties) form->SyncObjectState(*o);
    const TKindBlock* block = o->Properties.get();
    switch (o->ObjectType) {
    case otMemo: {
        // Any object kind whose block is null breaks to the final "can not work as a SQLParameter"
        // failure.
        if (!block) break;
        value.clear();
        // Each line is followed by CRLF, so lines "a" and "b" give "a\r\nb\r\n".
        for (const QString& line : SplitStoredLines(static_cast<const TZxMemoBlock&>(*block).Lines))
            value += line + QStringLiteral("\r\n");
        return true;
    }
    case otDBQuery: case otDBTable: {
        TDataSource* source = DataSourceOf(*o);
        TDataSet* set = source ? source->DataSet() : nullptr;
        // The value is the field's text in the data set's current record.
        if (!set || !set->Active()) return fail(": The DataSet is not active. ", p.ObjectName);
        if (p.FieldName.isEmpty()) return fail(": The Field Name is missing. ", p.ObjectName);
        TField* f = set->FindField(p.FieldName);
        if (!f) return fail(": The Field Name can not be found. ", p.FieldName);
        value = f->AsString();
        return true;
    }
    case otEdit: if (!block) break; value = static_cast<const TZxEditBlock&>(*block).Text; return true;
    case otMaskEdit: if (!block) break; value = static_cast<const TZxMaskEditBlock&>(*block).Text; return true;
    case otCheckBox: {
        if (!block) break;
        const auto& b = static_cast<const TZxCheckBoxBlock&>(*block);
        // Any state other than cbChecked counts as unchecked. An empty checked or unchecked value
        // falls back to "true" or "false".
        const bool checked = b.State == cbChecked;
        value = checked ? (b.CheckedValue.isEmpty() ? QStringLiteral("true") : b.CheckedValue)
                        : (b.UncheckedValue.isEmpty() ? QStringLiteral("false") : b.UncheckedValue);
        return true;
    }
    case otRadioButton: {
        if (!block) break;
        const auto& b = static_cast<const TZxRadioButtonBlock&>(*block);
        value = b.Checked ? (b.CheckedValue.isEmpty() ? QStringLiteral("true") : b.CheckedValue)
                          : (b.UncheckedValue.isEmpty() ? QStringLiteral("false") : b.UncheckedValue);
        return true;
    }
    case otListBox: case otComboBox: {
        if (!block) break;
        const bool list = o->ObjectType == otListBox;
        const TItemListFields& items = list ? static_cast<const TItemListFields&>(static_cast<const TZxListBoxBlock&>(*block))
                                            : static_cast<const TItemListFields&>(static_cast<const TZxComboBoxBlock&>(*block));
        const int index = list ? static_cast<const TZxListBoxBlock&>(*block).ItemIndex
                               : static_cast<const TZxComboBoxBlock&>(*block).ItemIndex;
        value.clear();
        // No selection, or an index past the items, succeeds with an empty value.
        if (index < 0 || index >= items.Items.size()) return true;
        // For Items Red, Blue and Values 1: index 0 gives "1" and index 1 gives "Blue", since a
        // missing value falls back to the item text.
        value = index < items.Values.size() ? items.Values[index] : items.Items[index];
        return true;
    }
    case otSpinEdit: if (!block) break; value = QString::number(static_cast<const TZxSpinEditBlock&>(*block).Value); return true;
    case otDateTimePicker: {
        if (!block) break;
        const auto& b = static_cast<const TZxDateTimePickerBlock&>(*block);
        // The picture is ValueFormat when it is set. Otherwise a date picker uses the short date
        // format and a time picker the long time format.
        const QString format = !b.ValueFormat.isEmpty() ? b.ValueFormat
                               : b.Kind == dtkDate       ? FormatSettings::ShortDateFormat
                                                         : FormatSettings::LongTimeFormat;
        try {
            value = FormatDateTime(format, b.DateTime);
        } catch (const EConvertError&) {
            // A value that cannot be formatted still succeeds, with an empty value.
            value.clear();
        }
        return true;
    }
    default: break;
    }
    return fail(": The object can not work as a SQLParameter. ", p.ObjectName);
}

// The columns the open data set exposes are recorded first, because closing the set comes before
// fields are added.
void MakePersistentFields(TZxDataSetBlock& b, const std::function<TDataSource*(const QString&)>& sourceOf) {
    TSqlDataSet& set = b.DataSet();
    struct TColumnField {
        QString Name;
        TFieldType Type;
        int Size;
    };
    std::vector<TColumnField> columns;
    for (const auto& f : set.Fields()) columns.push_back({f->FieldName(), f->DataType(), f->Size});
    set.Close();
    for (const TColumnField& c : columns)
        if (auto f = CreateDefaultField(c.Type, c.Name)) {
            f->Size = c.Size;
            set.AddField(std::move(f));
        }
    // DisplayWidth always takes the stored size, and Size takes it only for string and wide-string
    // fields.
    auto sized = [](TField& f, TFieldType type, int32_t size) {
        f.DisplayWidth = size;
        if (type == ftString || type == ftWideString) f.Size = size;
    };
    for (const TTableField& def : b.Fields) {
        auto f = CreateDefaultField(def.FieldType, def.FieldName, fkLookup);
        if (!f) continue;
        sized(*f, def.FieldType, def.FieldSize);
        // The lookup data set is found by name through sourceOf. It stays unset when sourceOf is
        // empty or finds no source.
        if (TDataSource* source = sourceOf ? sourceOf(def.LookupDataSet) : nullptr) f->LookupDataSet = source->DataSet();
        f->LookupKeyFields = def.LookupKeyFields;
        f->LookupResultField = def.LookupResultField;
        f->KeyFields = def.KeyFields;
        set.AddField(std::move(f));
    }
    for (const TTableCalField& def : b.CalFields) {
        auto f = CreateDefaultField(def.FieldType, def.FieldName, fkCalculated);
        if (!f) continue;
        sized(*f, def.FieldType, def.FieldSize);
        set.AddField(std::move(f));
    }
}

// Returns true once the data set's call returns. An exception from the call reaches the caller.
bool RunDataSetMove(TSqlDataSet& set, TCommandType command) {
    switch (command) {
    case ctDataSetFirst: set.First(); return true;
    case ctDataSetLast: set.Last(); return true;
    case ctDataSetPrior: set.Prior(); return true;
    case ctDataSetNext: set.Next(); return true;
    case ctDataSetEdit: set.Edit(); return true;
    case ctDataSetAppend: set.Append(); return true;
    case ctDataSetInsert: set.Insert(); return true;
    case ctDataSetDelete: set.Delete(); return true;
    case ctDataSetPost: set.Post(); return true;
    case ctDataSetCancel: set.Cancel(); return true;
    case ctDataSetRefresh: set.Refresh(); return true;
    default: return false;
    }
}
