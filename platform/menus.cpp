/*
 * Adds child items, each owned here and linked back to this item as its parent, and removes them
 * by index.
 */
#include "platform/menus.h"

TMenuItem& TMenuItem::Add() {
    auto item = std::make_unique<TMenuItem>();
    item->parent_ = this;
    items_.push_back(std::move(item));
    return *items_.back();
}

void TMenuItem::Delete(int i) {
    // An index out of range does nothing.
    if (i >= 0 && i < Count()) items_.erase(items_.begin() + i);
}
