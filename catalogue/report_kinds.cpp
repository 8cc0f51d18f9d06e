/*
 * Lists, describes and runs script methods for three report kinds: the report itself, a report
 * label and a report memo. Each kind has three parts. A names function reads a static table. An
 * arguments function puts a receiver row first, then the table's rows for the chosen method. An
 * execute function takes its receiver from slot 0 and any text from slot 1. Report methods are
 * left out for web projects, while the label and memo functions ignore that flag.
 */
#include "catalogue/report_kinds.h"

#include "catalogue/arguments.h"
#include "catalogue/host.h"
#include "catalogue/method_rows.h"
#include "model/block_io.h"
#include "controls/report_controls.h"
#include "model/kinds/report_elements.h"
#include "report/report_export.h"

#include <array>

namespace {
// The order of this table is the order in which the names are listed; each export entry takes one
// file-name row, and the first three take none.
const std::array<TMethodRows, 7> kReportMethods = {{
    {"Preview", {}},
    {"Print", {}},
    {"PrinterSetup", {}},
    {"ExportPDFFile", {"sor:~~PDFFileName"}},
    {"ExportRichTextFile", {"sor:~~RichTextFileName"}},
    {"ExportExcelFile", {"sor:~~ExcelFileName"}},
    {"ExportTextFile", {"sor:~~TextFileName"}},
}};
const std::array<TMethodRows, 1> kRepLabelMethods = {{{"SetCaption", {"sor:~~Caption"}}}};
const std::array<TMethodRows, 1> kRepMemoMethods = {{{"SetText", {"sor:~~Text"}}}};

// The element control of slot 0 when its record is of the kind.
template <typename Block> TZxReportElement* elementOf(TMethodArgs& args, int count) {
    auto* element = ReceiverAs<TZxReportElement>(MethodSlot(args, count, 0));
    // Returns nullptr unless slot 0 holds a report element with an object whose properties block
    // is a Block, so a label method sent to a memo element (or the reverse) does nothing.
    if (!element || !element->ZxObject || !dynamic_cast<Block*>(element->ZxObject->Properties.get())) return nullptr;
    return element;
}
} // namespace

void ReportGetMethodNames(QStringList& list, bool isWeb) {
    if (!isWeb) AppendMethodNames(list, kReportMethods);
}

void ReportGetMethodArguments(QStringList& rows, const QString& m, bool isWeb) {
    if (isWeb) return;
    rows << QStringLiteral("vor:~i46~~Report");
    if (const TMethodRows* method = FindMethodRows(kReportMethods, m)) AppendMethodRows(rows, *method);
}

void ReportExecuteMethod(const QString& m, TMethodArgs& args, int count, bool isWeb) {
    if (isWeb) return;
    auto* report = ReceiverAs<TZxReport>(MethodSlot(args, count, 0));
    if (!report) return;
    if (m == QLatin1String("Preview")) return CatalogueHost().PreviewReport(report);
    if (m == QLatin1String("Print")) return CatalogueHost().PrintReport(report);
    if (m == QLatin1String("PrinterSetup")) return CatalogueHost().ReportPrinterSetup(report);
    // -1 marks that no export method matched; any name other than the four export names keeps it,
    // and the call ends at the next check.
    int filter = -1;
    if (m == QLatin1String("ExportPDFFile")) filter = refPDF;
    else if (m == QLatin1String("ExportRichTextFile")) filter = refRichText;
    else if (m == QLatin1String("ExportExcelFile")) filter = refExcel;
    else if (m == QLatin1String("ExportTextFile")) filter = refText;
    // An export also needs slot 1 for the file name; with count below 2, or an unreadable name,
    // nothing is exported.
    if (filter < 0 || count < 2) return;
    QString fileName;
    if (!GetStringArgument(MethodSlot(args, count, 1), fileName)) return;
    CatalogueHost().ExportReportToFile(report, filter, fileName);
}

void RepLabelGetMethodNames(QStringList& list, bool) { AppendMethodNames(list, kRepLabelMethods); }

void RepLabelGetMethodArguments(QStringList& rows, const QString& m, bool) {
    rows << QStringLiteral("vor:~i49~~RepLabel");
    if (const TMethodRows* method = FindMethodRows(kRepLabelMethods, m)) AppendMethodRows(rows, *method);
}

void RepLabelExecuteMethod(const QString& m, TMethodArgs& args, int count, bool) {
    TZxReportElement* label = elementOf<TZxRepLabelBlock>(args, count);
    if (!label || count < 2 || m != QLatin1String("SetCaption")) return;
    QString caption;
    if (!GetStringArgument(MethodSlot(args, count, 1), caption)) return;
    // The dynamic_cast in elementOf has already confirmed that the block is a TZxRepLabelBlock,
    // which is what lets this static_cast hold.
    static_cast<TZxRepLabelBlock&>(*label->ZxObject->Properties).Caption = caption;
    label->update();
}

void RepMemoGetMethodNames(QStringList& list, bool) { AppendMethodNames(list, kRepMemoMethods); }

void RepMemoGetMethodArguments(QStringList& rows, const QString& m, bool) {
    rows << QStringLiteral("vor:~i54~~RepMemo");
    if (const TMethodRows* method = FindMethodRows(kRepMemoMethods, m)) AppendMethodRows(rows, *method);
}

void RepMemoExecuteMethod(const QString& m, TMethodArgs& args, int count, bool) {
    TZxReportElement* memo = elementOf<TZxRepMemoBlock>(args, count);
    if (!memo || count < 2 || m != QLatin1String("SetText")) return;
    QString text;
    if (!GetStringArgument(MethodSlot(args, count, 1), text)) return;
    // The text is split with SplitStoredLines and replaces the memo's whole Lines list rather than
    // adding to it.
    static_cast<TZxRepMemoBlock&>(*memo->ZxObject->Properties).Lines = SplitStoredLines(text);
    memo->update();
}
