#pragma once
// Stored properties of the report and its bands: the frame and page measures
// they share, the report, the band and the sub-detail band.

#include "model/kind_block.h"
#include "model/kinds/report_ordinals.h"
#include "platform/extended.h"

// The frame drawn around a report, band or element. Stored as colour, the
// four sides (bottom, left, right, top), pen style and width.
struct TReportFrame {
    TColor Color = clBlack;
    bool DrawBottom = false;
    bool DrawLeft = false;
    bool DrawRight = false;
    bool DrawTop = false;
    uint8_t Style = rpsSolid;
    int32_t Width = 1;

    // The sides by index: top 0, bottom 1, left 2, right 3.
    void SetDraw(int index, bool value);
    bool Draw(int index) const;

    template <typename Io> void Fields(Io& io) {
        io.Color(Color);
        io.Bool(DrawBottom);
        io.Bool(DrawLeft);
        io.Bool(DrawRight);
        io.Bool(DrawTop);
        io.Byte(Style);
        io.Int32(Width);
    }
};

// An extended value as its ten stored bytes.
template <typename Io> void ExtendedField(Io& io, TExtended& v) {
    for (uint8_t& b : v.Bytes) io.Byte(b);
}

// The page of a report: measures in the report's units.
struct TReportPageSetup {
    TExtended BottomMargin = TExtended::FromDouble(10);
    int32_t Columns = 1;
    TExtended ColumnSpace = TExtended::FromDouble(0);
    TExtended LeftMargin = TExtended::FromDouble(10);
    TExtended Length = TExtended::FromDouble(297);
    uint8_t Orientation = roPortrait;
    uint8_t PaperSize = rpA4;
    TExtended RightMargin = TExtended::FromDouble(10);
    bool Ruler = true;
    TExtended TopMargin = TExtended::FromDouble(10);
    TExtended Width = TExtended::FromDouble(210);
};

class TZxReportBlock final : public TKindBlockOf<TZxReportBlock, otReport, 0, 4029, 4030> {
public:
    QString DataSetName;
    TFont Font;
    TReportFrame Frame;
    uint8_t Options = roFirstPageHeader | roLastPageFooter;
    TReportPageSetup Page;
    bool PrintIfEmpty = true;
    QString ReportTitle;
    bool ShowProgress = true;
    bool SnapToGrid = true;
    uint8_t Units = ruMM;
    int32_t Zoom = 100;

    template <typename Io> void Fields(Io& io) {
        io.String(DataSetName);
        io.Font(Font);
        Frame.Fields(io);
        io.Byte(Options);
        ExtendedField(io, Page.BottomMargin);
        io.Int32(Page.Columns);
        ExtendedField(io, Page.ColumnSpace);
        ExtendedField(io, Page.LeftMargin);
        ExtendedField(io, Page.Length);
        io.Byte(Page.Orientation);
        io.Byte(Page.PaperSize);
        ExtendedField(io, Page.RightMargin);
        io.Bool(Page.Ruler);
        ExtendedField(io, Page.TopMargin);
        ExtendedField(io, Page.Width);
        io.Bool(PrintIfEmpty);
        io.String(ReportTitle);
        io.Bool(ShowProgress);
        io.Bool(SnapToGrid);
        io.Byte(Units);
        io.Int32(Zoom);
    }
};

class TZxRepBandBlock final : public TKindBlockOf<TZxRepBandBlock, otRepBand, 0, 4027, 4028> {
public:
    bool AlignToBottom = false;
    uint8_t BandType = rbTitle;
    TColor Color = clWhite;
    TFont Font;
    bool ForceNewColumn = false;
    bool ForceNewPage = false;
    TReportFrame Frame;
    bool HasChild = false;
    QString LinkBandName;  // kept for the file; nothing applies it

    template <typename Io> void Fields(Io& io) {
        io.Bool(AlignToBottom);
        io.Byte(BandType);
        io.Color(Color);
        io.Font(Font);
        io.Bool(ForceNewColumn);
        io.Bool(ForceNewPage);
        Frame.Fields(io);
        io.Bool(HasChild);
        io.String(LinkBandName);
    }
};

class TZxRepSubDetailBandBlock final
    : public TKindBlockOf<TZxRepSubDetailBandBlock, otRepSubDetailBand, 0, 4025, 4026> {
public:
    bool AlignToBottom = false;
    bool HasFooter = false;
    bool HasHeader = false;
    TColor Color = clWhite;
    QString DataSetName;
    TFont Font;
    bool ForceNewColumn = false;
    bool ForceNewPage = false;
    TReportFrame Frame;
    bool HasChild = false;
    QString LinkBandName;  // kept for the file; nothing applies it
    // Another sub-detail band of the same report whose records drive this
    // one; empty or unknown: the report's own records.
    QString MasterBandName;
    bool PrintBefore = false;

    template <typename Io> void Fields(Io& io) {
        io.Bool(AlignToBottom);
        io.Bool(HasFooter);
        io.Bool(HasHeader);
        io.Color(Color);
        io.String(DataSetName);
        io.Font(Font);
        io.Bool(ForceNewColumn);
        io.Bool(ForceNewPage);
        Frame.Fields(io);
        io.Bool(HasChild);
        io.String(LinkBandName);
        io.String(MasterBandName);
        io.Bool(PrintBefore);
    }
};

struct TZxObject;
// Among the report record's direct children, the first sub-detail band named
// exactly objectName; null when none.
TZxObject* GetSubDetailBandFromName(const TZxObject& report, const QString& objectName);
// The names of the report record's sub-detail bands in child order, without
// those named exactly exceptName: the bands that can be a band's master.
void GetSubDetailBandNames(const TZxObject& report, QStringList& names, const QString& exceptName);
