#pragma once
// The colour box the designer's dialogs offer: the standard, extended and
// system colours and a custom entry, by name.

#include "controls/choice_controls.h"

#include <memory>

struct TZxObject;

// It owns the settings record it is drawn from.
class TNamedColorBox final : public TZxColorBox {
public:
    explicit TNamedColorBox(QWidget* parent = nullptr);
    ~TNamedColorBox() override;

private:
    std::unique_ptr<TZxObject> record_;
};
