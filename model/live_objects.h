#pragma once
// What the live part of a non-visual object offers to the page: the data
// source of a table or query object and the image list of an image-list
// object. The object's live part (its ObjectControl) implements the interface;
// the page finds it by the object's name.

#include "model/records.h"
#include "platform/data_set.h"
#include "platform/image_list.h"

class IDataSetObject {
public:
    virtual ~IDataSetObject() = default;
    virtual TDataSource& DataSource() = 0;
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
