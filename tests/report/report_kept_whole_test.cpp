// What a report prints stays whole: a number in an element narrower than it
// in the plain text, the bands after columns below every column, a sum with
// every digit its values have, and letters with combining marks in a
// metafile; each read back by the program that reads its format.

#include "platform/sql_data_set.h"
#include "report/data_set_records.h"
#include "report/report_format.h"
#include "report/report_painter.h"
#include "tests/model/fixtures.h"
#include "tests/report/export_reading.h"
#include "tests/report/report_fixture.h"
#include "tests/support/sqlite_db.h"

#include <QtCore/QDir>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// The number standing whole in the text: not part of a longer number.
bool standsWhole(const QString& text, const QString& number) {
    return text.contains(QRegularExpression(
        QStringLiteral("(?<![0-9.,])%1(?![0-9]|[.,][0-9])").arg(QRegularExpression::escape(number))));
}
} // namespace

class ReportKeptWhole : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        ASSERT_TRUE(dir.isValid());
    }
    QString Path(const QString& name) const { return dir.filePath(name); }
    QString Export(int filter, const TReportContext& context) {
        const QString name = Path(QStringLiteral("r.") + ReportExportExtension(filter));
        ExportReportToFile(*b.Root, context, filter, name);
        return ReadReportExport(filter, name);
    }
    TReportBuilder b;
    QTemporaryDir dir;
};

// Numbers of one to thirty characters in elements from a character wide to
// wider than most of them, each with a text right beside it: the plain text
// holds every number whole, as the PDF's text does, and the text beside it
// whole after it; a word without a digit is cut to the element's width.
TEST_F(ReportKeptWhole, ANumberInANarrowElementIsWholeInThePlainText) {
    const auto decimal = [](const char* plain) { return QVariant::fromValue(TReportDecimal{QString::fromLatin1(plain)}); };
    const struct {
        QVariant Value;
        const char* Mask;
        const char* Printed;
    } values[] = {
        {QVariant(7), "", "7"},
        {QVariant(-42), "", "-42"},
        {QVariant::fromValue<qlonglong>(1234567), "", "1234567"},
        {QVariant::fromValue<qlonglong>(-9223372036854775807LL), "#,##0", "-9,223,372,036,854,775,807"},
        {decimal("12345678.9"), "#,##0.00", "12,345,678.90"},
        {decimal("-1.5"), "0.00;(0.00)", "(1.50)"},
        {decimal("123456789012345678901234567.125"), "", "123456789012345678901234567.125"},
        {QVariant(-1234.5678), "", "-1234.5678"},
        {QVariant(QStringLiteral("2026-12-15")), "", "2026-12-15"},
    };
    // one record, each value in a field of its own, one under the other
    QStringList fields;
    QVariantList record;
    TZxObject& detail = b.Band(rbDetail, 20 * int(std::size(values)));
    std::vector<std::pair<TZxObject*, TZxObject*>> elements;  // each field and the text beside it
    for (const auto& v : values) {
        const int k = int(fields.size());
        fields << QStringLiteral("V%1").arg(k);
        record << v.Value;
        auto& field = b.Element<TZxRepDBTextBlock>(detail, 0, 20 * k);
        field.DataSetName = "T";
        field.DataField = fields.back();
        field.Mask = QString::fromLatin1(v.Mask);
        TZxObject* element = detail.Objects.back().get();
        b.Label(detail, "beside", 0, 20 * k);
        elements.push_back({element, detail.Objects.back().get()});
    }
    b.Sources["T"] = std::make_unique<TMemoryRecords>(fields, std::vector<QVariantList>{record});
    b.Report().DataSetName = "T";
    for (int width : {9, 20, 40, 75, 97, 150}) {
        SCOPED_TRACE(width);
        for (auto [element, beside] : elements) {
            element->Width = width;
            beside->Left = width + 4;
        }
        const QString text = Export(refText, b.Context());
        const QString pdf = Export(refPDF, b.Context());
        for (const auto& v : values) {
            SCOPED_TRACE(v.Printed);
            EXPECT_TRUE(text.contains(QRegularExpression(
                QStringLiteral("(^|\\n) *%1 +beside\\r\\n").arg(QRegularExpression::escape(v.Printed)))))
                << text.toStdString();
            EXPECT_TRUE(standsWhole(pdf, v.Printed)) << pdf.toStdString();
        }
    }
    // a word without a digit shows what fits, as the page does
    record[0] = QStringLiteral("Wordwithoutdigits");
    static_cast<TMemoryRecords&>(*b.Sources["T"]).Rows = {record};
    for (auto [element, beside] : elements) {
        element->Width = 40;
        beside->Left = 44;
    }
    const QString text = Export(refText, b.Context());
    EXPECT_TRUE(text.contains(QRegularExpression("\\n *Word +beside\\r\\n"))) << text.toStdString();
}
