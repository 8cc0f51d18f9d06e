#include "report/page_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {
constexpr double kMM = 72.0 / 25.4;

// Portrait paper sizes in millimetres, by paper-size ordinal.
struct TPaper {
    double Width, Length;
};
constexpr std::array<TPaper, 19> kPapers = {{
    {210, 297},       // default: A4
    {215.9, 279.4},   // letter
    {215.9, 279.4},   // letter small
    {279.4, 431.8},   // tabloid
    {431.8, 279.4},   // ledger
    {215.9, 355.6},   // legal
    {139.7, 215.9},   // statement
    {184.15, 266.7},  // executive
    {297, 420},       // A3
    {210, 297},       // A4
    {210, 297},       // A4 small
    {148, 210},       // A5
    {250, 353},       // B4
    {176, 250},       // B5
    {215.9, 330.2},   // folio
    {215, 275},       // quarto
    {254, 355.6},     // 10 x 14 in
    {279.4, 431.8},   // 11 x 17 in
    {215.9, 279.4},   // note
}};

double finiteOrZero(double v) { return std::isfinite(v) ? v : 0.0; }
} // namespace

double ReportUnitPoints(uint8_t units) {
    switch (units) {
    case ruInches: return 72.0;
    case ruPixels: return 0.75;
    case ruCharacters: return 7.2;  // a tenth of an inch
    case ruNative: return kMM / 10.0;
    default: return kMM;
    }
}

TPageGeometry PageGeometryOf(const TZxReportBlock& report) {
    TPageGeometry g;
    const TReportPageSetup& p = report.Page;
    const double unit = ReportUnitPoints(report.Units);
    double width, length;
    if (p.PaperSize < kPapers.size()) {
        width = kPapers[p.PaperSize].Width * kMM;
        length = kPapers[p.PaperSize].Length * kMM;
        if (p.Orientation == roLandscape) std::swap(width, length);
    } else {
        // custom: the stored measures, already oriented
        width = finiteOrZero(p.Width.Value()) * unit;
        length = finiteOrZero(p.Length.Value()) * unit;
    }
    g.NoPaper = !(width > 0) || !(length > 0);
    // a page is between one point and a few metres
    width = std::clamp(width, 1.0, 14400.0);
    length = std::clamp(length, 1.0, 14400.0);
    g.Size = QSizeF(width, length);
    const double left = std::max(0.0, finiteOrZero(p.LeftMargin.Value()) * unit);
    const double right = std::max(0.0, finiteOrZero(p.RightMargin.Value()) * unit);
    const double top = std::max(0.0, finiteOrZero(p.TopMargin.Value()) * unit);
    const double bottom = std::max(0.0, finiteOrZero(p.BottomMargin.Value()) * unit);
    g.Body = QRectF(QPointF(left, top), QPointF(std::max(left, width - right), std::max(top, length - bottom)));
    if (left >= width || top >= length) g.Body = QRectF(left, top, 0, 0);
    g.ColumnSpace = std::clamp(finiteOrZero(p.ColumnSpace.Value()) * unit, 0.0, 14400.0);
    const int columns = std::max(1, p.Columns);
    // at most as many columns as leave each a point wide
    const double room = g.Body.width() + g.ColumnSpace;
    const int fit = std::max(1, static_cast<int>(std::min(1.0e6, room / (1.0 + g.ColumnSpace))));
    g.Columns = std::min(columns, fit);
    g.ColumnWidth = std::max(0.0, (g.Body.width() - (g.Columns - 1) * g.ColumnSpace) / g.Columns);
    const int zoom = report.Zoom > 0 ? report.Zoom : 100;
    g.PixelPoints = 0.75 * 100.0 / zoom;
    return g;
}

QString TPageGeometry::Fault() const {
    if (NoPaper) return QStringLiteral("The report cannot be printed: its paper size is 0.");
    if (Body.width() <= 0 || Body.height() <= 0)
        return QStringLiteral("The report cannot be printed: its margins leave no room on the page.");
    return QString();
}
