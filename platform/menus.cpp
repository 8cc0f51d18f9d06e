#include "platform/menus.h"

TMenuItem& TMenuItem::Add() {
    auto item = std::make_unique<TMenuItem>();
    item->parent_ = this;
    items_.push_back(std::move(item));
    return *items_.back();
}

void TMenuItem::Delete(int i) {
    if (i >= 0 && i < Count()) items_.erase(items_.begin() + i);
}

QString MenuCaptionText(const QString& caption) {
    QString text;
    text.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] != u'&') {
            text += caption[i];
        } else if (i + 1 < caption.size() && caption[i + 1] == u'&') {
            text += u'&';
            ++i;
        }
    }
    return text;
}
