/*
 * A designer colour box listing standard, extended, system and custom colours by name, built from
 * a settings record it creates and owns.
 */
#include "controls/named_color_box.h"

#include "model/kinds/choice.h"
#include "model/object_records.h"

TNamedColorBox::TNamedColorBox(QWidget* parent) : TZxColorBox(parent), record_(NewZxObject()) {
    record_->ObjectName = QStringLiteral("ColorBox");
    record_->ObjectType = otColorBox;
    auto block = std::make_unique<TZxColorBoxBlock>();
    block->Style = cbsStandardColors | cbsExtendedColors | cbsSystemColors | cbsCustomColor | cbsPrettyNames;
    block->DropDownCount = 12;
    record_->Properties = std::move(block);
    ZxObject = record_.get();
    ApplyProperties();
}

// ZxObject is cleared because record_, which it points to, is destroyed before the base class.
TNamedColorBox::~TNamedColorBox() { ZxObject = nullptr; }
