#pragma once
// Designed menu items and status-bar panels as plain data. The page form
// builds QMenu/QAction objects from a TMenuItem tree when it shows a page; the
// stored hint stays here in a field of its own because it carries binary
// action data (lone surrogates included) that must never pass through a
// tooltip or any UTF-8 conversion.

#include "platform/graphics.h"

#include <QtCore/QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

using TShortCut = uint16_t;  // key code plus modifier bits

class TMenuItem {
public:
    using ClickHandler = std::function<void(TMenuItem&)>;

    TMenuItem() = default;
    TMenuItem(const TMenuItem&) = delete;
    TMenuItem& operator=(const TMenuItem&) = delete;

    QString Name;
    QString Caption;
    QString Hint;
    TShortCut ShortCut = 0;
    bool RadioItem = false;
    uint8_t GroupIndex = 0;
    bool Enabled = true;
    bool Default = false;
    bool Checked = false;
    bool AutoCheck = false;
    bool Visible = true;
    bool AutoHotkeysManual = false;
    // The item's bitmap, kept as a bitmap graphic (empty: none).
    std::shared_ptr<const TGraphic> Bitmap;
    ClickHandler OnClick;

    TMenuItem* Parent() const { return parent_; }
    int Count() const { return static_cast<int>(items_.size()); }
    TMenuItem& Items(int i) const { return *items_.at(static_cast<size_t>(i)); }
    // Appends a new item owned by this one and returns it.
    TMenuItem& Add();
    void Delete(int i);
    void Clear() { items_.clear(); }
    bool HasBitmap() const { return Bitmap && !Bitmap->Empty(); }

private:
    TMenuItem* parent_ = nullptr;
    std::vector<std::unique_ptr<TMenuItem>> items_;
};

enum TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };

struct TStatusPanel {
    TAlignment Alignment = taLeftJustify;
    QString Text;
    int32_t Width = 50;
    bool operator==(const TStatusPanel&) const = default;
};
