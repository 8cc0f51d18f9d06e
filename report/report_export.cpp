#include "report/report_export.h"

#include "report/report_painter.h"
#include "report/report_spreadsheet.h"
#include "report/report_metafile.h"
#include "report/report_format.h"
#include "platform/dialogs.h"
#include "platform/exceptions.h"
#include "platform/rtf.h"

#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <QtGui/QTextBlockFormat>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace {
struct TFormat {
    int Id;
    const char* Filter;
    const char* Extension;
};
constexpr TFormat kFormats[] = {
    {refPDF, "PDF Files (*.pdf)|*.pdf", "pdf"},          {refRichText, "RichText Files (*.rtf)|*.rtf", "rtf"},
    {refExcel, "Excel Files (*.xls)|*.xls", "xls"},      {refText, "Text Files (*.txt)|*.txt", "txt"},
    {refMetafile, "WMF Files (*.wmf)|*.wmf", "wmf"},     {refCSV, "CSV Files (*.csv)|*.csv", "csv"},
};
const TFormat* formatOf(int id) {
    for (const TFormat& f : kFormats)
        if (f.Id == id) return &f;
    return nullptr;
}

// Writes a file through a temporary beside it; the target changes only on commit.
class TSafeFile {
public:
    explicit TSafeFile(const QString& name) : file_(name) {
        if (!file_.open(QIODevice::WriteOnly))
            throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(name, file_.errorString()));
    }
    QIODevice& Device() { return file_; }
    void Write(const QByteArray& bytes) {
        if (file_.write(bytes) != bytes.size()) fail();
    }
    void Commit() {
        if (!file_.commit()) fail();
    }

private:
    [[noreturn]] void fail() {
        const QString error = file_.errorString();
        file_.cancelWriting();
        throw EWriteError(QStringLiteral("Cannot write file \"%1\". %2").arg(file_.fileName(), error));
    }
    QSaveFile file_;
};

std::vector<TReportPage> allPages(TReportGenerator& generator) {
    std::vector<TReportPage> pages;
    TReportPage page;
    while (generator.NextPage(page)) pages.push_back(std::move(page));
    return pages;
}

// The plain text of a text or rich-text item; nothing for the other kinds.
std::optional<QString> itemText(const TReportItem& i) {
    if (i.Kind == TReportItemKind::Text) return i.Text;
    if (i.Kind != TReportItemKind::RichText) return std::nullopt;
    QTextDocument doc;
    LoadRichTextFile(i.Rtf, doc);
    return doc.toPlainText();
}

QString csvField(const QString& text) {
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r')) return text;
    return u'"' + QString(text).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

void writePdf(const QString& fileName, TReportGenerator& generator) {
    // a document needs a page: a report without one writes no file
    TReportPage page;
    if (!generator.NextPage(page)) return;
    TSafeFile file(fileName);
    {
        QPdfWriter pdf(&file.Device());
        pdf.setResolution(72);
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        bool first = true;
        do {
            pdf.setPageSize(QPageSize(page.Size, QPageSize::Point, QString(), QPageSize::ExactMatch));
            if (first) {
                if (!painter.begin(&pdf)) throw EWriteError(QStringLiteral("Cannot write file \"%1\".").arg(fileName));
            } else {
                pdf.newPage();
            }
            first = false;
            // the writer's resolution may round the page: keep points as points
            painter.resetTransform();
            painter.scale(pdf.resolution() / 72.0, pdf.resolution() / 72.0);
            PaintReportPage(painter, page);
        } while (generator.NextPage(page));
        painter.end();
    }
    file.Commit();
}

QString numberedName(const QString& fileName, int page) {
    if (page == 1) return fileName;
    const QFileInfo info(fileName);
    const QString suffix = info.suffix();
    QString base = fileName;
    if (!suffix.isEmpty()) base.chop(suffix.size() + 1);
    return base + QStringLiteral("_%1").arg(page) + (suffix.isEmpty() ? QString() : u'.' + suffix);
}
} // namespace

bool IsReportExportFilter(int filterId) { return formatOf(filterId) != nullptr; }

QString ReportExportFilterText(int filterId) {
    const TFormat* f = formatOf(filterId);
    return f ? QString::fromLatin1(f->Filter) : QString();
}

QString ReportExportExtension(int filterId) {
    const TFormat* f = formatOf(filterId);
    return f ? QString::fromLatin1(f->Extension) : QString();
}

std::vector<QStringList> ReportPageRows(const TReportPage& page) {
    std::map<int, std::vector<const TReportItem*>> bands;
    for (const TReportItem& i : page.Items)
        if (i.Kind == TReportItemKind::Text || i.Kind == TReportItemKind::RichText) bands[i.Band].push_back(&i);
    std::vector<QStringList> rows;
    for (auto& [band, items] : bands) {
        std::stable_sort(items.begin(), items.end(),
                         [](const TReportItem* a, const TReportItem* b) { return a->Rect.left() < b->Rect.left(); });
        QStringList row;
        for (const TReportItem* i : items) row << *itemText(*i);
        rows.push_back(row);
    }
    return rows;
}

namespace {
// A text line of an element cut to the characters that fit its width, as the
// page shows it; a word with a digit in it (a number, a date, a code) is never
// cut but runs on to its end, so that no digit of it is lost.
QString cutToWidth(const QString& text, int width) {
    if (text.size() <= width) return text;
    qsizetype start = width, end = width;
    while (start > 0 && !text[start - 1].isSpace()) --start;
    while (end < text.size() && !text[end].isSpace()) ++end;
    // the cut falls inside the word [start, end)
    if (start == width) return text.left(width);
    for (qsizetype k = start; k < end; ++k)
        if (text[k].isDigit()) return text.left(end);
    return text.left(width);
}

// The lines of one page of the plain-text export. Ten characters to the inch
// and six lines: a text's place on the page gives its column and line. A band
// keeps its texts' lines among themselves, but goes down as many lines as it
// takes to lie below every band above it whose texts share a column with
// its own, so that a band shorter than a line, or one of no height, writes
// over none of the texts before it. Within a band a text that reaches over
// the next one on its line pushes that one right, one blank between them.
std::map<int, QString> pageTextLines(const TReportPage& page) {
    constexpr double kColumn = 7.2, kLine = 12.0;
    struct TPiece {
        int Line, Column;
        QString Text;
    };
    struct TBandText {
        double Top = 0, Left = 0;
        std::vector<TPiece> Pieces;
    };
    std::map<int, TBandText> byNumber;
    for (const TReportItem& i : page.Items) {
        const std::optional<QString> text = itemText(i);
        if (!text) continue;
        auto [it, added] = byNumber.try_emplace(i.Band);
        TBandText& band = it->second;
        if (added || i.Rect.top() < band.Top) band.Top = i.Rect.top();
        if (added || i.Rect.left() < band.Left) band.Left = i.Rect.left();
        const int column = std::max(0, static_cast<int>(std::lround(i.Rect.left() / kColumn)));
        int line = std::max(0, static_cast<int>(std::lround(i.Rect.top() / kLine)));
        // characters that fit the element's width; one line per text line
        const int width = std::max(1, static_cast<int>(std::lround(i.Rect.width() / kColumn)));
        for (const QString& part : ReportLineBreaks(*text).split(u'\n'))
            band.Pieces.push_back({line++, column, cutToWidth(part, width)});
    }
    for (auto& [number, band] : byNumber) {
        std::stable_sort(band.Pieces.begin(), band.Pieces.end(), [](const TPiece& a, const TPiece& b) {
            return a.Line != b.Line ? a.Line < b.Line : a.Column < b.Column;
        });
        int line = -1, end = 0;  // where the texts written on the line end
        for (TPiece& piece : band.Pieces) {
            if (piece.Text.isEmpty()) continue;
            if (piece.Line != line) line = piece.Line;
            else if (end >= piece.Column) piece.Column = end + 1;
            end = piece.Column + static_cast<int>(piece.Text.size());
        }
    }
    std::vector<const TBandText*> bands;
    for (const auto& [number, band] : byNumber) bands.push_back(&band);
    std::stable_sort(bands.begin(), bands.end(), [](const TBandText* a, const TBandText* b) {
        return a->Top != b->Top ? a->Top < b->Top : a->Left < b->Left;
    });
    std::map<int, QString> lines;
    std::vector<int> freeFrom;  // by column: the first line below what is written there
    for (const TBandText* band : bands) {
        int shift = 0;
        for (const TPiece& piece : band->Pieces)
            for (int c = piece.Column; c < piece.Column + piece.Text.size() && c < int(freeFrom.size()); ++c)
                shift = std::max(shift, freeFrom[c] - piece.Line);
        for (const TPiece& piece : band->Pieces) {
            const int line = piece.Line + shift;
            const int end = piece.Column + static_cast<int>(piece.Text.size());
            QString& l = lines[line];
            if (l.size() < end) l = l.leftJustified(end, u' ');
            l.replace(piece.Column, piece.Text.size(), piece.Text);
            if (int(freeFrom.size()) < end) freeFrom.resize(end, 0);
            for (int c = piece.Column; c < end; ++c) freeFrom[c] = std::max(freeFrom[c], line + 1);
        }
    }
    return lines;
}
} // namespace

QByteArray ReportPagesToText(const std::vector<TReportPage>& pages) {
    QByteArray out;
    for (size_t n = 0; n < pages.size(); ++n) {
        if (n > 0) out += '\f';
        int next = 0;
        for (const auto& [line, text] : pageTextLines(pages[n])) {
            for (; next < line; ++next) out += "\r\n";
            QString trimmed = text;
            while (trimmed.endsWith(u' ')) trimmed.chop(1);
            out += trimmed.toUtf8() + "\r\n";
            next = line + 1;
        }
    }
    return out;
}

QByteArray ReportPagesToCsv(const std::vector<TReportPage>& pages) {
    QByteArray out;
    for (const TReportPage& page : pages)
        for (const QStringList& row : ReportPageRows(page)) {
            QStringList fields;
            for (const QString& t : row) fields << csvField(t);
            out += fields.join(u',').toUtf8() + "\r\n";
        }
    return out;
}

QByteArray ReportPagesToRtf(const std::vector<TReportPage>& pages) {
    QTextDocument doc;
    QTextCursor cursor(&doc);
    bool firstBlock = true;
    for (size_t n = 0; n < pages.size(); ++n) {
        bool firstOnPage = true;
        for (const QStringList& row : ReportPageRows(pages[n])) {
            QTextBlockFormat format;
            if (firstOnPage && n > 0) format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            if (firstBlock) cursor.setBlockFormat(format);
            else cursor.insertBlock(format);
            // a line break inside a field stays inside the band's paragraph
            QString line = row.join(u'\t');
            line.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
            line.replace(u'\r', QChar::LineSeparator).replace(u'\n', QChar::LineSeparator);
            line.replace(QChar::ParagraphSeparator, QChar::LineSeparator);
            cursor.insertText(line);
            firstBlock = false;
            firstOnPage = false;
        }
    }
    return DocumentToRtf(doc);
}

void WriteReportFile(int filterId, const QString& fileName, TReportGenerator& generator) {
    if (!IsReportExportFilter(filterId)) return;
    if (const QString fault = generator.PageFault(); !fault.isEmpty()) throw EInvalidOperation(fault);
    switch (filterId) {
    case refPDF:
        writePdf(fileName, generator);
        return;
    case refMetafile: {
        // one file per page, each written whole before the next
        TReportPage page;
        for (int n = 1; generator.NextPage(page); ++n) {
            TSafeFile file(numberedName(fileName, n));
            file.Write(ReportPageToWmf(page));
            file.Commit();
        }
        return;
    }
    default:
        break;
    }
    QByteArray bytes;
    const std::vector<TReportPage> pages = allPages(generator);
    int cut = 0;
    switch (filterId) {
    case refRichText: bytes = ReportPagesToRtf(pages); break;
    case refExcel: bytes = ReportPagesToXls(pages, &cut); break;
    case refText: bytes = ReportPagesToText(pages); break;
    case refCSV: bytes = ReportPagesToCsv(pages); break;
    default: return;
    }
    TSafeFile file(fileName);
    file.Write(bytes);
    file.Commit();
    if (cut > 0) {
        const QString text = QStringLiteral("%1 text(s) longer than a spreadsheet cell holds were cut to %2 characters.");
        ShowMessageBox({QStringLiteral("Warning"), text.arg(cut).arg(kXlsCellChars), mtWarning});
    }
}

void ExportReportWithDialog(const TZxObject& report, const TReportContext& context, int filterId) {
    if (!IsReportExportFilter(filterId)) return;
    TOpenDialogRequest request;
    request.Filter = ReportExportFilterText(filterId);
    request.DefaultExt = ReportExportExtension(filterId);
    QString fileName;
    if (!Dialogs().SaveFileName(request, fileName) || fileName.isEmpty()) return;
    TReportGenerator generator(report, context);
    WriteReportFile(filterId, fileName, generator);
}

void ExportReportToFile(const TZxObject& report, const TReportContext& context, int filterId,
                        const QString& fileName) {
    if (fileName.isEmpty() || !IsReportExportFilter(filterId)) return;
    TReportGenerator generator(report, context);
    WriteReportFile(filterId, fileName, generator);
}
