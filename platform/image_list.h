#pragma once
// A list of pictures of one size, shown as item icons by list and tree views.

#include <QtGui/QImage>
#include <vector>

class TImageList {
public:
    int Width = 16;
    int Height = 16;
    std::vector<QImage> Images;

    int Count() const { return int(Images.size()); }
};
