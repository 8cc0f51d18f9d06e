#pragma once
// The "DBGrid Options" dialog: thirteen of the grid's option bits as check
// boxes; the title click and hot track bits are kept as they are.

#include <QtWidgets/QDialog>
#include <array>
#include <cstdint>

class QCheckBox;
class QPushButton;

class TDBGridOptionsForm final : public QDialog {
    Q_OBJECT
public:
    explicit TDBGridOptionsForm(uint16_t options, QWidget* parent = nullptr);
    // The options with the boxes' bits (0 to 12) put in.
    uint16_t Options() const;

    std::array<QCheckBox*, 13> Boxes{};
    QPushButton *OKButton = nullptr, *CancelButton = nullptr;
    bool Ok = false;

private:
    uint16_t options_;
};

// True when OK was pressed (even without a change), options then updated.
bool EditDBGridOptions(uint16_t& options);
