#pragma once
// What the live part of a non-visual object offers to the page: the data
// source of a table or query object and the image list of an image-list
// object. The object's live part (its ObjectControl) implements the interface;
// the page finds it by the object's name.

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
