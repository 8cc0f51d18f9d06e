#pragma once
// Controls of the table and query objects: 24 x 24 icons seen only on the
// design surface. The data set itself belongs to the object's kind block;
// the control is what actions name as the method receiver.

#include "controls/timer_image_list_controls.h"
#include "model/kinds/database.h"

class TZxDataSetControl : public TZxIconObject {
public:
    using TZxIconObject::TZxIconObject;
    void ApplyProperties() override { update(); }
    // The object's table or query block; null before the record has one.
    TZxDataSetBlock* Block() const;
};

class TZxDBTable : public TZxDataSetControl {
public:
    using TZxDataSetControl::TZxDataSetControl;
    TZxDBTableBlock* Table() const { return dynamic_cast<TZxDBTableBlock*>(Block()); }

protected:
    const TPicture* Icon() const override;
};

class TZxDBQuery : public TZxDataSetControl {
public:
    using TZxDataSetControl::TZxDataSetControl;
    TZxDBQueryBlock* Query() const { return dynamic_cast<TZxDBQueryBlock*>(Block()); }

protected:
    const TPicture* Icon() const override;
};
