// The pages of the table and query objects: the connection, the statement
// or the table, the lookup and calculated field definitions, the statement's
// parameters, the display formats, the filter, the master table and the lock
// type, and the open state, so that the controls bound to the data set show
// live data on the design surface while the page is laid out.
//
// Opening goes through the objects' own DoActive at message level 2: the
// missing-setting messages are shown and a failure of the data layer
// reaches the row's handler, which shows it in the error box and skips the
// rest of its step, so no error ever crosses the grid's event dispatch.

#include "designer/main_form.h"
#include "editors/editor_service.h"
#include "property_grid/data_pick_lists.h"
#include "property_grid/property_pane.h"
#include "property_grid/pages/pages.h"
#include "model/db_connection.h"
#include "model/kinds/database.h"
#include "model/services.h"
#include "platform/dialogs.h"
#include "player/page_window.h"

namespace {
TPageFormBase& pageForm(const TKindPage& page) { return page.Main().ZentrixForm(); }
TZxDataSetBlock& dataSet(const TKindPage& page) { return page.Block<TZxDataSetBlock>(); }

// Runs one step on the live data set; an error of the data layer is shown in
// the error box and ends the step. False when it did.
bool guarded(const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (const Exception& e) {
        MessageDlg(QStringLiteral("Error"), e.Message, mtError);
        return false;
    }
}

void doActive(const TKindPage& page, bool act) {
    // an object added in the designer learns its page and name here
    TZxDataSetBlock& block = dataSet(page);
    block.Form = &pageForm(page);
    block.ObjectName = page.Object.ObjectName;
    if (page.Object.ObjectType == otDBQuery) page.Block<TZxDBQueryBlock>().DoActive(&pageForm(page), act, 2);
    else page.Block<TZxDBTableBlock>().DoActive(act, 2);
}

// The "Active" cell shows the open state the data set has now.
void showOpenState(const TKindPage& page) {
    TPropertyModel& rows = page.Inspector.Model();
    if (const int n = rows.FindRow(QStringLiteral("Active")))
        rows.SetCellText(n, BooleanToStr(dataSet(page).DataSet().Active()));
}

// Closes the data set and frees its persistent fields.
void closeAndFreeFields(const TKindPage& page) {
    TSqlDataSet& set = dataSet(page).DataSet();
    guarded([&set] { set.Close(); });
    if (!set.Active()) set.ClearFields();
    showOpenState(page);
}

// The persistent fields made again from the columns and the definitions,
// then the data set opened again when it was open.
void reopen(const TKindPage& page) {
    const bool wasOpen = dataSet(page).DataSet().Active();
    guarded([&page, wasOpen] {
        pageForm(page).SetDataSetLookupFields(page.Object, 2);
        doActive(page, wasOpen);
    });
    showOpenState(page);
}

TPropertyRow databaseRow(TKindPage& page) {
    TPropertyRow row = TypedRow(QStringLiteral("Database"), dataSet(page).DatabaseName, [&page](const QString& text) {
        dataSet(page).DatabaseName = text;
        // closed and linked to the connection of that name, if any
        guarded([&page] { doActive(page, false); });
        showOpenState(page);
        page.Changed(TRepaint::Yes);
    });
    row.OnDemandList = [] {
        QStringList names;
        GetDBConnectionNames(names);
        return names;
    };
    return row;
}

// "Active": the cell shows the open state the data set has after the step,
// also when the open failed.
TPropertyRow activeRow(TKindPage& page) {
    return PickRow(QStringLiteral("Active"), {QStringLiteral("False"), QStringLiteral("True")},
                   BooleanToStr(dataSet(page).DataSet().Active()), [&page](int index) {
                       if (index == 0) {
                           guarded([&page] { doActive(page, false); });
                       } else if (index == 1) {
                           guarded([&page] {
                               if (!dataSet(page).Fields.empty()) pageForm(page).SetDataSetLookupFields(page.Object, 2);
                               doActive(page, true);
                           });
                       }
                       if (index >= 0) showOpenState(page);
                       page.Changed(TRepaint::Yes);
                   });
}

TPropertyRow lockTypeRow(TKindPage& page) {
    static const TWords<TLockType> words = {{QStringLiteral("Unspecified"), ltUnspecified},
                                            {QStringLiteral("ReadOnly"), ltReadOnly},
                                            {QStringLiteral("Pessimistic"), ltPessimistic},
                                            {QStringLiteral("Optimistic"), ltOptimistic},
                                            {QStringLiteral("BatchOptimistic"), ltBatchOptimistic}};
    return page.Pick<TZxDataSetBlock>(QStringLiteral("LockType"), words,
                                      [](TZxDataSetBlock& b) -> TLockType& { return b.DataSet().LockType; });
}

// A button row over one of the data set dialogs: the marker while the
// definitions are not empty; after a change, the change is applied to the
// live data set by apply.
TPropertyRow dialogRow(TKindPage& page, const QString& key, const QString& marker,
                       std::function<bool(const TZxDataSetBlock&)> hasEntries,
                       std::function<bool(TZxObject&)> dialog, std::function<void(const TKindPage&)> apply) {
    auto shown = [&page, marker, hasEntries] { return CollectionRowText(hasEntries(dataSet(page)), marker); };
    return ButtonRow(key, shown(), [&page, shown, dialog, apply](QString& cell) {
        if (!dialog(page.Object)) return false;
        cell = shown();
        apply(page);
        page.Changed(TRepaint::Yes);
        return true;
    });
}

TPropertyRow lookupFieldsRow(TKindPage& page) {
    return dialogRow(
        page, QStringLiteral("LookupFields"), QStringLiteral("Fields"),
        [](const TZxDataSetBlock& b) { return !b.Fields.empty(); },
        [](TZxObject& o) { return PropertyDialogs().EditTableFields(o); }, reopen);
}

TPropertyRow calculatedFieldsRow(TKindPage& page) {
    return dialogRow(
        page, QStringLiteral("CalculatedFields"), QStringLiteral("Fields"),
        [](const TZxDataSetBlock& b) { return !b.CalFields.empty(); },
        [](TZxObject& o) { return PropertyDialogs().EditTableCalFields(o); }, reopen);
}

// The formats take effect by opening an open data set again.
TPropertyRow fieldFormatsRow(TKindPage& page) {
    return dialogRow(
        page, QStringLiteral("FieldFormats"), QStringLiteral("Formats"),
        [](const TZxDataSetBlock& b) { return !b.FieldFormats.empty(); },
        [](TZxObject& o) { return PropertyDialogs().EditFieldFormats(o); },
        [](const TKindPage& p) {
            const bool open = dataSet(p).DataSet().Active();
            guarded([&p, open] { doActive(p, open); });
            showOpenState(p);
        });
}
} // namespace

void ShowDBQueryProperties(TKindPage& page) {
    using B = TZxDBQueryBlock;
    page.Add(databaseRow(page));
    // a new statement leaves the query closed, without persistent fields
    page.Add(ButtonRow(QStringLiteral("SQL"), CollectionRowText(!page.Block<B>().SQL.isEmpty(), QStringLiteral("SQL")),
                       [&page](QString& cell) {
                           QString text = page.Block<B>().SQL;
                           if (!Editors().EditText(text)) return false;
                           closeAndFreeFields(page);
                           page.Block<B>().SQL = text;
                           cell = CollectionRowText(!text.isEmpty(), QStringLiteral("SQL"));
                           page.Changed(TRepaint::Yes);
                           return true;
                       }));
    page.Add(dialogRow(
        page, QStringLiteral("SQLParameters"), QStringLiteral("Parameters"),
        [](const TZxDataSetBlock& b) { return !static_cast<const B&>(b).Params.empty(); },
        [](TZxObject& o) { return PropertyDialogs().EditSQLParams(o); }, reopen));
    page.Add(lookupFieldsRow(page));
    page.Add(calculatedFieldsRow(page));
    page.Add(activeRow(page));
    page.Add(lockTypeRow(page));
    page.Add(fieldFormatsRow(page));
}

void ShowDBTableProperties(TKindPage& page) {
    using B = TZxDBTableBlock;
    page.Add(databaseRow(page));
    TPropertyRow tableName = TypedRow(QStringLiteral("TableName"), page.Block<B>().Table.TableName, [&page](const QString& text) {
        closeAndFreeFields(page);
        page.Block<B>().Table.TableName = text;
        page.Changed(TRepaint::Yes);
    });
    tableName.OnDemandList = [&page] {
        QStringList names;
        TryGetTableNames(page.Block<B>().DatabaseName, names);
        return names;
    };
    page.Add(std::move(tableName));
    page.Add(lookupFieldsRow(page));
    page.Add(calculatedFieldsRow(page));
    page.Add(activeRow(page));
    // a filter takes effect once its text reads; text that does not read is
    // refused when the cell is left, which shows the filter the table has
    TPropertyRow filter = TypedRow(QStringLiteral("Filter"), page.Block<B>().Table.Filter(), [&page](const QString& text) {
        TADOTable& table = page.Block<B>().Table;
        guarded([&table] { table.Close(); });
        try {
            table.SetFilter(text);
            table.SetFiltered(!text.isEmpty());
        } catch (const EDatabaseError&) {
        }
        showOpenState(page);
        page.Changed(TRepaint::Yes);
    });
    filter.Validate = [&page](QString& text) {
        TADOTable& table = page.Block<B>().Table;
        if (text == table.Filter()) return true;
        const bool read = guarded([&table, &text] { table.SetFilter(text); });
        text = table.Filter();
        return read;
    };
    page.Add(std::move(filter));
    // the rows from here on neither open nor close the table
    TPropertyRow master = TypedRow(QStringLiteral("MasterDataSet"), page.Block<B>().MasterSource, [&page](const QString& text) {
        B& b = page.Block<B>();
        b.MasterSource = text;
        b.LinkMaster(pageForm(page).GetDataSourceFromName(text));
        page.Changed(TRepaint::Yes);
    });
    pageForm(page).GetDataSetObjectNames(master.PickList);
    master.EditStyle = TEditStyle::PickList;
    page.Add(std::move(master));
    TPropertyRow masterFields = TypedRow(QStringLiteral("MasterFields"), page.Block<B>().Table.MasterFields(), [&page](const QString& text) {
        guarded([&page, &text] { page.Block<B>().Table.SetMasterFields(text); });
        page.Changed(TRepaint::Yes);
    });
    masterFields.OnDemandList = [&page] {
        QStringList names;
        TPageFormBase& form = pageForm(page);
        if (TZxObject* master = FindNamedDataSet(form, page.Block<B>().MasterSource, QStringLiteral("MasterDataSet")))
            TryGetFieldNames(master, &form, names);
        return names;
    };
    page.Add(std::move(masterFields));
    TPropertyRow indexFields = TypedRow(QStringLiteral("IndexFields"), page.Block<B>().Table.IndexFieldNames, [&page](const QString& text) {
        page.Block<B>().Table.IndexFieldNames = text;
        page.Changed(TRepaint::Yes);
    });
    indexFields.OnDemandList = [&page] {
        QStringList names;
        TryGetFieldNames(&page.Object, &pageForm(page), names);
        return names;
    };
    page.Add(std::move(indexFields));
    page.Add(lockTypeRow(page));
    page.Add(fieldFormatsRow(page));
}
