#pragma once
// The list of named records that the lookup fields and calculated fields
// dialogs edit: the records beside the list widget that shows their names.
// Add appends a record under the next free name, Delete takes the current
// one out, Clear takes all after the user agrees.

#include "dialogs/db/create_table_sql.h"
#include "platform/dialogs.h"

#include <QtCore/QSignalBlocker>
#include <QtWidgets/QListWidget>

#include <vector>

template <typename Record> class TNamedRecords {
public:
    TNamedRecords(std::vector<Record>& records, QListWidget& list) : records_(records), list_(list) {}

    // Appends record, named prefix with the first free number, and selects it.
    void Add(Record record, const QString& prefix) {
        QStringList names;
        for (const Record& r : records_) names << r.FieldName;
        record.FieldName = NextFreeName(prefix, names);
        records_.push_back(record);
        list_.addItem(record.FieldName);
        list_.setCurrentRow(int(records_.size()) - 1);
    }
    // Appends a new record of fieldType, 20 wide (see Add).
    template <typename Type> void AddNew(Type fieldType, const QString& prefix) {
        Record record;
        record.FieldType = fieldType;
        record.FieldSize = 20;
        Add(record, prefix);
    }
    // Takes the current record out and leaves none selected; false when
    // there is none.
    bool DeleteCurrent() {
        const int row = list_.currentRow();
        if (row < 0 || row >= int(records_.size())) return false;
        records_.erase(records_.begin() + row);
        const QSignalBlocker block(&list_);
        delete list_.takeItem(row);
        list_.setCurrentRow(-1);
        return true;
    }
    // Takes all records out once the user agrees; false when not.
    bool Clear() {
        if (MessageDlg(QStringLiteral("Confirm"), QStringLiteral("Are you sure you want to delete all the fields?"),
                       mtConfirmation, mbYesNo) != mrYes)
            return false;
        records_.clear();
        const QSignalBlocker block(&list_);
        list_.clear();
        return true;
    }

private:
    std::vector<Record>& records_;
    QListWidget& list_;
};
