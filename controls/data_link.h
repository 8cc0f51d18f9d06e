#pragma once
// The link between one data-aware control and one field of the data set of
// a data source: it tells the control when to show the field again (another
// record, the field set elsewhere, the data set opened or closed), when the
// data set starts or stops editing, and when to write what the user typed
// into the field (on leaving the control and before a post). Every
// data-aware control, the grid and the navigator hold one, so each control
// is only its widget.
//
// A step of the data set that fails (a post the database refuses, a value
// that does not convert) shows its message in an error box: the control's
// signal handlers are the end of the path, nothing above them would catch it.

#include "platform/data_set.h"

#include <QtCore/QPointer>
#include <functional>

class TDataLink : public QObject {
public:
    explicit TDataLink(QObject* owner = nullptr);

    // The source shown; none unbinds. The control shows the field at once.
    void SetDataSource(TDataSource* source);
    TDataSource* DataSource() const { return source_.data(); }
    TDataSet* DataSet() const { return source_ ? source_->DataSet() : nullptr; }
    void SetFieldName(const QString& field);
    const QString& FieldName() const { return field_; }
    // The bound field of an open data set; null when none.
    TField* Field() const;

    // Bound to an open data set (the field may still be missing).
    bool DataSetActive() const;
    // Bound to an open data set that has the field.
    bool Active() const { return Field() != nullptr; }
    bool Editing() const;
    QVariant Value() const;
    // The field's display text and the text it is edited as.
    QString DisplayText() const;
    QString EditText() const;
    // The user may change the field.
    bool CanModify() const;
    bool ReadOnly = false;

    // Puts the data set into edit mode when it is not editing yet; false
    // (after an error box where the data set refused) when it cannot.
    bool Edit();
    // The user changed the control: edit mode, and the change is written on
    // leaving the control or before a post. False when it cannot be changed
    // (the control should then show the field again).
    bool Modified();
    bool IsModified() const { return modified_; }
    // Writes a pending change through OnUpdateData; false when its field
    // refused it (the change stays pending).
    bool UpdateRecord();
    // Drops a pending change and shows the field again.
    void Reset();
    // Set the field from a value or from edited text; false after an error
    // box when the data set refused it (the change stays pending).
    bool SetValue(const QVariant& value);
    bool SetText(const QString& text);

    // Show the field again (also when unbound or closed: then show nothing).
    std::function<void()> OnDataChange;
    // The data set's state changed (opened, closed, edit, insert, browse).
    std::function<void()> OnStateChange;
    // Write the control's value with SetValue or SetText.
    std::function<void()> OnUpdateData;

private:
    void dataChanged();
    TField* recordField() const;
    bool run(const std::function<void()>& step);
    QPointer<TDataSource> source_;
    QString field_;
    bool modified_ = false;
    bool writing_ = false;
};

// Runs one step of a data set from a control; a data-set error shows its
// message in an error box and gives false. Given the data set, the box is
// the one its grids share (controls/grid_refusal.h), so the grids painting
// while it is shown add no box of their own.
bool RunDataStep(const std::function<void()>& step, TDataSet* dataSet = nullptr);
// The same for writing a control's value into a field: while the data set
// asks its controls for their values before a post or a move
// (TDataSet::UpdatingRecord), a refused value is reported to the data set,
// which stops that step and shows the field's error once.
bool RunFieldWrite(TDataSet* dataSet, const std::function<void()>& step);

class QFocusEvent;
class QWidget;

// Whether a control losing the focus is being left: the focus went to
// another control, not to a box, a menu or another window.
bool LeavesControl(const QFocusEvent& e);
// After its field refused the value typed into control, the focus comes
// back to it from the control of the same window the user went to, so the
// value is put right where it was typed.
void KeepFocusAfterRefusal(QWidget& control);
