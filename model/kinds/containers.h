#pragma once
// Stored properties of the container kinds: tab notebook and tab sheet,
// group box, scroll box, splitter, and the variable list (whose content lives
// only while the page runs and is never stored in the project).

#include "model/kind_block.h"
#include "platform/vcl_types.h"

class TZxTabNotebookBlock final : public TKindBlockOf<TZxTabNotebookBlock, otTabNotebook, 0, 4085, 4086> {
public:
    TFont TabFont;
    TColor Color = clBtnFace;
    int32_t ImageWidth = 16;  // the tab icons' size
    int32_t ImageHeight = 16;
    int32_t DefaultActivePageIndex = 0;
    bool TabStop = true;  // of the tabs

    template <typename Io> void Fields(Io& io) {
        io.Font(TabFont);
        io.Color(Color);
        io.Int32(ImageWidth);
        io.Int32(ImageHeight);
        io.Int32(DefaultActivePageIndex);
        io.Bool(TabStop);
    }
};

class TZxTabSheetBlock final : public TKindBlockOf<TZxTabSheetBlock, otTabSheet, 0, 4083, 4084> {
public:
    QString Caption;
    TPicture Icon;

    template <typename Io> void Fields(Io& io) {
        io.String(Caption);
        io.Picture(Icon);
    }
};

class TZxGroupBoxBlock final : public TKindBlockOf<TZxGroupBoxBlock, otGroupBox, 0, 4081, 4082> {
public:
    QString Caption;
    TFont Font;
    TColor Color = clBtnFace;

    template <typename Io> void Fields(Io& io) {
        io.String(Caption);
        io.Font(Font);
        io.Color(Color);
    }
};

class TZxScrollBoxBlock final : public TKindBlockOf<TZxScrollBoxBlock, otScrollBox, 0, 4067, 4068> {
public:
    TColor Color = clBtnFace;
    TBorderStyle BorderStyle = bsSingle;
    TFont Font;

    template <typename Io> void Fields(Io& io) {
        io.Color(Color);
        io.Enum(BorderStyle, kBorderStyleCount);
        io.Font(Font);
    }
};

// How a splitter drag shows itself: not at all, as a line, by resizing live,
// or as a hatched bar.
enum TResizeStyle : uint8_t { rsNone, rsLine, rsUpdate, rsPattern };
constexpr int kResizeStyleCount = 4;

class TZxSplitterBlock final : public TKindBlockOf<TZxSplitterBlock, otSplitter, 0, 4079, 4080> {
public:
    bool AutoSnap = true;  // a neighbour dragged below MinSize collapses
    bool Beveled = false;
    TColor Color = clBtnFace;
    int32_t MinSize = 1;
    TResizeStyle ResizeStyle = rsUpdate;

    template <typename Io> void Fields(Io& io) {
        io.Bool(AutoSnap);
        io.Bool(Beveled);
        io.Color(Color);
        io.Int32(MinSize);
        io.Enum(ResizeStyle, kResizeStyleCount);
    }
};

// Only the version is stored: the list starts empty on every page load.
class TZxVariableListBlock final : public TKindBlockOf<TZxVariableListBlock, otVariableList, 0, 0, 0> {
public:
    template <typename Io> void Fields(Io&) {}
};
