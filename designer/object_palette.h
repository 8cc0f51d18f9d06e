#pragma once
// The object palette: one check button per object kind that can be placed on
// a page, after the selection arrow, in a tool bar that scrolls sideways.
// Pressing a kind's button arms it; the design surface reads the armed kind
// when it is clicked and pushes the selection arrow down again after adding.
// A web project shows only the kinds that have a web counterpart.

#include "model/records.h"
#include "model/types.h"

#include <QtWidgets/QWidget>
#include <optional>
#include <vector>

class QAction;
class QButtonGroup;
class QScrollArea;
class QToolBar;
class QToolButton;

// One palette button: the kind it adds and the name its hint shows after "Add ".
struct TPaletteEntry {
    TObjectType Kind;
    const char* HintName;
};

// The palette's buttons after the selection arrow, left to right.
const std::vector<TPaletteEntry>& PaletteEntries();
// Whether a web project offers the kind: the kinds with a web counterpart.
bool IsWebPaletteKind(TObjectType kind);
// The button's object name: "ToolButton_" and the kind's name without "ot".
QString PaletteButtonName(TObjectType kind);

class TObjectPalette : public QWidget {
    Q_OBJECT
public:
    // Pixels one scroll step moves the palette: four buttons.
    static constexpr int kScrollStep = 124;

    explicit TObjectPalette(QWidget* parent = nullptr);

    // After New, Open and at start: scrolls back to the start, pushes the
    // selection arrow down and shows the buttons the project's kind offers.
    // (Hiding "Burn CD/DVD..." and the right sidebar is the main window's.)
    void DoPalette(const TZentrixProject& project);
    // Pushes the selection arrow down (after every add, done or refused).
    void PushSelect();
    // The kind whose button is down; none while the selection arrow is down.
    std::optional<TObjectType> ArmedKind() const;
    // The kind's button; null for a kind without one (the tab sheet).
    QToolButton* Button(TObjectType kind) const;

    // One scroll step back (negative) or forward (positive); the position is
    // kept within the tool bar.
    void ScrollSteps(int steps);
    int ScrollPosition() const;

    QToolBar* ToolBar2;
    QToolButton* ToolButton_Select;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateArrows();

    QScrollArea* scroller_;
    QToolButton* back_;
    QToolButton* forward_;
    QButtonGroup* group_;
    struct TButton {
        TObjectType Kind;
        QToolButton* Button;
        QAction* Action;  // the button's place in the tool bar; hidden with it
    };
    std::vector<TButton> buttons_;
};
