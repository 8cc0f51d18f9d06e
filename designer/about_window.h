#pragma once
// The about box: the product's header, its version and the maker's contacts.

#include <QtWidgets/QDialog>

class QLabel;
class QPushButton;
class TOutlinedLabel;

class TAboutForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 556;
    static constexpr int kHeight = 405;

    explicit TAboutForm(QWidget* parent = nullptr);
    // Shows the box modally.
    void ShowAbout();

    TOutlinedLabel* AALabel1;  // the title in the header
    QLabel* Label1;            // "Version: " and the program version
    QPushButton* Button1;      // OK
};

// Creates the about box, shows it and releases it.
void ShowAbout();
