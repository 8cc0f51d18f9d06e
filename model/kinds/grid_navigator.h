#pragma once
// Stored properties of the grid and the navigator: the kinds that show and
// move through the records of a table or query object of the same page,
// named by DataSetName. The grid also keeps the settings of the web grid
// that a web page shows in its place; the desktop grid only stores them.

#include "model/kind_block.h"
#include "platform/menus.h"
#include "platform/vcl_types.h"

#include <vector>

// The grid's options, one bit each, as stored.
enum TDBGridOption : uint16_t {
    dgEditing = 1 << 0,
    dgAlwaysShowEditor = 1 << 1,
    dgTitles = 1 << 2,
    dgIndicator = 1 << 3,
    dgColumnResize = 1 << 4,
    dgColLines = 1 << 5,
    dgRowLines = 1 << 6,
    dgTabs = 1 << 7,
    dgRowSelect = 1 << 8,
    dgAlwaysShowSelection = 1 << 9,
    dgConfirmDelete = 1 << 10,
    dgCancelOnExit = 1 << 11,
    dgMultiSelect = 1 << 12,
    dgTitleClick = 1 << 13,
    dgTitleHotTrack = 1 << 14,
};
constexpr uint16_t kDefaultDBGridOptions = dgEditing | dgTitles | dgIndicator | dgColumnResize | dgColLines |
                                           dgRowLines | dgTabs | dgConfirmDelete | dgCancelOnExit | dgTitleClick |
                                           dgTitleHotTrack;

// The web framework's value for "no colour".
constexpr TColor kWebNoColor = 0x1FFFFFFF;

// One designed column of a grid; stored without a version of its own.
struct TDBGridColumn {
    static constexpr int kWriteSite = 4055;
    static constexpr int kReadSite = 4057;
    // alignment, colour, rows, field name, font, pick list, read only, width,
    // title alignment, caption, colour, font (a font is at least 14 bytes)
    static constexpr int64_t kMinBytes = 1 + 4 + 4 + 4 + 14 + 4 + 1 + 4 + 1 + 4 + 4 + 14;

    TAlignment Alignment = taLeftJustify;
    TColor Color = clWindow;
    int32_t DropDownRows = 7;
    QString FieldName;
    TFont Font;
    QStringList PickList;  // one entry per line
    bool ReadOnly = false;
    int32_t Width = 64;
    TAlignment TitleAlignment = taLeftJustify;
    QString TitleCaption;
    TColor TitleColor = clBtnFace;
    TFont TitleFont;

    static bool Write(TStream& stream, const TDBGridColumn& column);
    static bool Read(TStream& stream, TDBGridColumn& column);
};

class TZxDBGridBlock final : public TKindBlockOf<TZxDBGridBlock, otDBGrid, 1, 4056, 4058> {
public:
    int32_t WebRowLimit = 10;
    TColor WebRowCurrentColor = kWebNoColor;
    TColor WebRowAlternateColor = kWebNoColor;
    TColor WebRollOverColor = kWebNoColor;
    bool WebRowClick = false;
    bool WebFromStart = true;
    bool WebUseFrame = false;
    bool WebUseSize = true;
    bool WebGridLines = true;
    TBorderStyle BorderStyle = bsSingle;
    TColor Color = clWindow;
    QString DataSetName;
    TColor FixedColor = clBtnFace;  // the title row and the indicator column
    TFont Font;
    uint16_t Options = kDefaultDBGridOptions;
    bool ReadOnly = false;
    bool TabStop = true;
    TFont TitleFont;
    // The designed columns; none means the grid makes one column per field
    // of its data set.
    std::vector<TDBGridColumn> Columns;

    template <typename Io> void Fields(Io& io) {
        io.Int32(WebRowLimit, 1);
        io.Color(WebRowCurrentColor, 1);
        io.Color(WebRowAlternateColor, 1);
        io.Color(WebRollOverColor, 1);
        io.Bool(WebRowClick, 1);
        io.Bool(WebFromStart, 1);
        io.Bool(WebUseFrame, 1);
        io.Bool(WebUseSize, 1);
        io.Bool(WebGridLines, 1);
        io.Enum(BorderStyle, kBorderStyleCount);
        io.Color(Color);
        io.String(DataSetName);
        io.Color(FixedColor);
        io.Font(Font);
        io.UInt16(Options);  // kept as stored; the grid ignores bits it has no option for
        io.Bool(ReadOnly);
        io.Bool(TabStop);
        io.Font(TitleFont);
        io.Records(Columns);
    }
};

// The navigator's buttons, one bit each in the stored set.
enum TNavigateBtn : uint8_t { nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh };
constexpr int kNavigateBtnCount = 10;
constexpr uint16_t kAllNavigateButtons = (1u << kNavigateBtnCount) - 1;

class TZxDBNavigatorBlock final : public TKindBlockOf<TZxDBNavigatorBlock, otDBNavigator, 0, 4059, 4060> {
public:
    bool ConfirmDelete = true;
    QString DataSetName;
    QStringList Hints;  // one per button, in button order; none gives the usual hints
    bool TabStop = false;
    uint16_t VisibleButtons = kAllNavigateButtons;

    template <typename Io> void Fields(Io& io) {
        io.Bool(ConfirmDelete);
        io.String(DataSetName);
        io.Lines(Hints);
        io.Bool(TabStop);
        io.UInt16(VisibleButtons);  // kept as stored; bits above the last button show nothing
    }
};

// The hint a button shows when the stored hints give none.
QString DefaultNavigatorHint(TNavigateBtn button);
// The hint a button shows, on the desktop and on the web: its stored hint,
// else the usual one.
QString NavigatorHint(const TZxDBNavigatorBlock& navigator, TNavigateBtn button);
