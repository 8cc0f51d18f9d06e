#pragma once
// The table and query objects: the stored properties of each with the data
// set and data source they own, the opening and closing of the data set
// (DoActive), the query's parameters (DoSQL) and its commands (DoExecuteSQL).
// Data-aware controls, grids, charts and reports of the page bind to the data
// source by the object's name.

#include "model/db_records.h"
#include "model/kind_block.h"
#include "model/live_objects.h"
#include "model/kinds/sql_binding.h"
#include "model/types.h"
#include "platform/sql_data_set.h"

#include <QtCore/QString>
#include <functional>
#include <vector>

class TBlockWriter;
class TStream;

class TZxDBConnection;

// What a table or query object needs of the page form that holds it: the
// objects that supply SQL parameter values and the formatting of field texts.
class IDataSetForm {
public:
    virtual ~IDataSetForm() = default;
    virtual TZxObject* GetZxObjectFromName(const QString& objectName) const = 0;
    // Brings an object's kind block up to date with what its control shows.
    virtual void SyncObjectState(TZxObject& object) = 0;
    // The get-text handler that display formats install on fields.
    virtual void DBDataSetFieldGetText(TField& sender, QString& text, bool displayText) = 0;
};

// What table and query objects share.
class TZxDataSetBlock : public TKindBlock, public IDataSetObject {
public:
    TZxDataSetBlock();
    TZxDataSetBlock(const TZxDataSetBlock& other);
    TZxDataSetBlock& operator=(const TZxDataSetBlock&) = delete;
    ~TZxDataSetBlock() override;

    QString DatabaseName;
    // Whether the page opens the data set after loading (the stored open state).
    bool Active = false;
    std::vector<TTableField> Fields;
    std::vector<TTableCalField> CalFields;
    std::vector<TFieldFormat> FieldFormats;
    // "AfterScroll", "AfterInsert", "AfterPost", "AfterDelete", "OnCalcFields".
    TZxActionsGroup CustomEvents;

    // Set by the page that holds the object: the page form and the object's
    // name, for the failure boxes.
    IDataSetForm* Form = nullptr;
    QString ObjectName;

    virtual TSqlDataSet& DataSet() = 0;
    const TSqlDataSet& DataSet() const { return const_cast<TZxDataSetBlock*>(this)->DataSet(); }
    TDataSource& DataSource() override { return dataSource_; }

protected:
    // Steps 1 to 6 of opening: closes, links the connection and, with act,
    // checks it. The connection to open with; null to stop.
    TZxDBConnection* prepareOpen(bool act, int errorMessage);
    // Opens the data set by the error level and installs the display formats.
    void openDataSet(int errorMessage, const QString& failureText, IDataSetForm* form);
    void applyDisplayFormats(IDataSetForm* form);
    // The start both kinds store alike: the version, the display formats, the
    // custom events, the lock type and the calculated fields.
    void writeHead(TStream& s, TBlockWriter& w, int32_t version) const;

private:
    TDataSource dataSource_;
};

class TZxDBTableBlock final : public TZxDataSetBlock {
public:
    static constexpr TObjectType kKind = otDBTable;
    static constexpr int32_t kVersion = 4;
    static constexpr int kWriteSite = 4061;
    static constexpr int kReadSite = 4062;

    TZxDBTableBlock();
    TZxDBTableBlock(const TZxDBTableBlock& other);

    // The data set: its filter, indexes, master fields, table name and lock
    // type are the object's settings.
    TADOTable Table;
    // The object name of the master table or query object ('' none).
    QString MasterSource;

    TObjectType ObjectType() const override { return otDBTable; }
    bool SaveToStream(TStream& stream) const override;
    bool LoadFromStream(TStream& stream) override;
    std::unique_ptr<TKindBlock> Clone() const override;
    TSqlDataSet& DataSet() override { return Table; }

    void DoActive(bool act, int errorMessage);
    // Links the table to its master's data source (none: no master). A
    // master that is this table, or whose chain of masters leads back to it,
    // would make following the master recurse: it is refused and the table
    // is left without a master, as for a name of no data set.
    void LinkMaster(TDataSource* master);
};

class TZxDBQueryBlock final : public TZxDataSetBlock {
public:
    static constexpr TObjectType kKind = otDBQuery;
    static constexpr int32_t kVersion = 5;
    static constexpr int kWriteSite = 4063;
    static constexpr int kReadSite = 4064;

    TZxDBQueryBlock();
    TZxDBQueryBlock(const TZxDBQueryBlock& other);

    TADOQuery Query;
    std::vector<TSQLParam> Params;
    // The statement as designed, with the parameter names in it.
    QString SQL;

    TObjectType ObjectType() const override { return otDBQuery; }
    bool SaveToStream(TStream& stream) const override;
    bool LoadFromStream(TStream& stream) override;
    std::unique_ptr<TKindBlock> Clone() const override;
    TSqlDataSet& DataSet() override { return Query; }

    void DoActive(IDataSetForm* form, bool act, int errorMessage);
    // Puts the statement and its parameter values into the data set; false
    // (the data set's statement unchanged) when a parameter has no value.
    bool DoSQL(IDataSetForm* form, int errorMessage);
    void DoExecuteSQL(IDataSetForm* form, int errorMessage);
};

// The five custom events of a new table or query object.
TZxActionsGroup DataSetEventGroup();

// After an open that read a data set's columns: the columns become its data
// fields, followed by the block's lookup fields (their data sets found
// through sourceOf) and calculated fields. The data set is left closed.
void MakePersistentFields(TZxDataSetBlock& block, const std::function<TDataSource*(const QString&)>& sourceOf);

// The action commands that move through or edit a data set's records (first,
// last, prior, next, edit, append, insert, delete, post, cancel, refresh):
// runs one; false for any other command.
bool RunDataSetMove(TSqlDataSet& set, TCommandType command);

// The value an SQL parameter takes from its object on the page; false (after
// the box of errorMessage 1 or more) when there is none.
bool GetSQLParamValue(IDataSetForm* form, const TSQLParam& param, int errorMessage, QString& value);
