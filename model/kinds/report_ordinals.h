#pragma once
// The stored ordinals and bits of the report kinds. Each is kept as the raw
// byte that was read, so a value this build does not know survives a save;
// the report engine treats unknown values as described beside each list.

#include <cstdint>

// Band types. 10 stands for no band type; an unknown band type prints nothing.
enum TReportBandType : uint8_t {
    rbTitle, rbPageHeader, rbDetail, rbPageFooter, rbSummary, rbGroupHeader, rbGroupFooter,
    rbSubDetail, rbColumnHeader, rbOverlay, rbChild = 11,
};
constexpr int kReportBandTypeCount = 12;

// The unit the page measures are given in.
enum TReportUnits : uint8_t { ruMM, ruInches, ruPixels, ruCharacters, ruNative };
constexpr int kReportUnitsCount = 5;

enum TReportOrientation : uint8_t { roPortrait, roLandscape };

// Paper sizes; an unknown size, like rpCustom, uses the stored Width and Length.
enum TReportPaperSize : uint8_t {
    rpDefault, rpLetter, rpLetterSmall, rpTabloid, rpLedger, rpLegal, rpStatement, rpExecutive,
    rpA3, rpA4, rpA4Small, rpA5, rpB4, rpB5, rpFolio, rpQuarto, rp10X14, rp11X17, rpNote,
};
constexpr uint8_t rpCustom = 69;

// Options bits: the page header on the first page, the page footer on the last page.
enum TReportOption : uint8_t { roFirstPageHeader = 1, roLastPageFooter = 2, roCompression = 4 };

// Which system value a system-data element prints. An unknown one prints its Text.
enum TReportSysData : uint8_t {
    rsTime, rsDate, rsDateTime, rsPageNumber, rsReportTitle, rsDetailCount, rsDetailNo,
};

// The figure a report shape draws.
enum TReportShapeType : uint8_t {
    rsRectangle, rsCircle, rsVertLine, rsHorLine, rsTopAndBottom, rsRightAndLeft,
};

// Text alignment: left, right, centred.
enum TReportAlignment : uint8_t { raLeftJustify, raRightJustify, raCenter };

// Pen styles of frames and shapes.
enum TReportPenStyle : uint8_t { rpsSolid, rpsDash, rpsDot, rpsDashDot, rpsDashDotDot, rpsClear, rpsInsideFrame };
// Pen modes of shapes: how a shape's pixels (P) combine with those under
// them (D); the copy mode is the plain one. An unknown mode copies.
enum TReportPenMode : uint8_t {
    rpmBlack, rpmWhite, rpmNop, rpmNot, rpmCopy, rpmNotCopy, rpmMergePenNot, rpmMaskPenNot, rpmMergeNotPen,
    rpmMaskNotPen, rpmMerge, rpmNotMerge, rpmMask, rpmNotMask, rpmXor, rpmNotXor,
};
constexpr uint8_t kReportPenModeCopy = rpmCopy;
// Brush styles of shapes: solid, none, then hatches.
enum TReportBrushStyle : uint8_t {
    rbsSolid, rbsClear, rbsHorizontal, rbsVertical, rbsFDiagonal, rbsBDiagonal, rbsCross, rbsDiagCross,
};
