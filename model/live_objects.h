#pragma once
// What a non-visual object offers to the page: the data source of a table or
// query object (its kind block owns the data set) and the image list of an
// image-list object (its live part, the ObjectControl, offers it). The page
// finds them by the object's name.

#include "model/records.h"
#include "platform/data_set.h"
#include "platform/image_list.h"

#include <functional>

class IDataSetObject {
public:
    virtual ~IDataSetObject() = default;
    virtual TDataSource& DataSource() = 0;
};

// The live part of an object that shows a table or query object's data (the
// grid, the navigator, the data-aware controls). After a page has loaded, the
// page binds it: the control asks sourceOf for the data source of each table
// or query object it names (its DataSetName and, for the lookup lists,
// ListDataSetName); sourceOf gives null for a name that matches none.
class IDataAwareControl {
public:
    virtual ~IDataAwareControl() = default;
    virtual void BindDataSources(const std::function<TDataSource*(const QString& objectName)>& sourceOf) = 0;
};

class IImageListObject {
public:
    virtual ~IImageListObject() = default;
    virtual TImageList& ImageList() = 0;
};

// The data source of a table or query object; none for another kind or an
// object without its live part.
inline TDataSource* DataSourceOf(const TZxObject& object) {
    if (object.ObjectType != otDBQuery && object.ObjectType != otDBTable) return nullptr;
    // the kind block owns the data set; a live part may stand in for it
    if (auto* owner = dynamic_cast<IDataSetObject*>(object.Properties.get())) return &owner->DataSource();
    auto* live = dynamic_cast<IDataSetObject*>(object.ObjectControl.data());
    return live ? &live->DataSource() : nullptr;
}

// The image list of an image-list object; none for another kind or an object
// without its live part.
inline TImageList* ImageListOf(const TZxObject& object) {
    if (object.ObjectType != otImageList) return nullptr;
    auto* live = dynamic_cast<IImageListObject*>(object.ObjectControl.data());
    return live ? &live->ImageList() : nullptr;
}
