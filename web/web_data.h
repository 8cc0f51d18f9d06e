#pragma once
// The web twins of the database kinds: the hidden table and query objects
// (their data sets belong to the session's page and use the session's own
// connections), the grid, the navigator and the data-aware controls that show
// and edit the current record of a table or query of the same page.

#include "web/web_controls.h"

#include <QtCore/QPointer>
#include <functional>
#include <memory>

class TDataSource;
class TDataSet;
class TField;

// Finds the data source of a table or query object of the page by its name.
using TDataSourceFinder = std::function<TDataSource*(const QString& objectName)>;

// A record that a command or a click list leaves without what was typed
// into it: Cancel and Refresh leave it as it is stored; Delete ends an
// insert itself, and deletes an edited record as it is stored.
struct TLeftRecord {
    const TDataSet* DataSet = nullptr;
    bool Deletes = false;
    bool operator==(const TLeftRecord&) const = default;
};

// A twin that shows data: bound after the page has been read.
class TWebDataControl : public TWebControl {
public:
    using TWebControl::TWebControl;
    virtual void BindDataSources(const TDataSourceFinder& find) = 0;
    // A command the browser posted for this control (a grid row, a link, a
    // navigator button), after every posted value has been taken. The text
    // only selects among what the page rendered.
    virtual void ApplyCommand(const QString& command) {}
    // The record command leaves without what was typed into it (a
    // navigator's Cancel, Refresh and Delete): the post drops that typing
    // instead of taking it first. No data set for any other command.
    virtual TLeftRecord LeavesTypingBehind(const QString& command) const { return {}; }
    // The name and value of a submit button that posts command for this control.
    static constexpr const char* kCommandField = "_data";
    QString CommandValue(const QString& command) const;
    TDataSet* WebDataSet() const override { return OpenDataSet(); }

protected:
    // The bound data set when it is open; none otherwise.
    TDataSet* OpenDataSet() const;
    // The field named name of the open data set; none when closed or absent.
    TField* BoundField(const QString& name) const;
    QPointer<TDataSource> source_;
};

// The twin of a record of a database kind; null for a kind without one.
std::unique_ptr<TWebControl> CreateWebDataControl(TZxObject& record, int index);
bool HasWebDataTwin(TObjectType kind);
