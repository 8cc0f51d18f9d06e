// The report controls on the design surface: the band names.

#include "controls/report_controls.h"
#include "model/kinds/report_elements.h"

#include <QtGui/QImage>
#include <gtest/gtest.h>

namespace {
// A band of the type drawn as the design surface shows it.
QImage designedBand(uint8_t type) {
    TZxObject record;
    record.ObjectType = otRepBand;
    auto block = std::make_unique<TZxRepBandBlock>();
    block->BandType = type;
    record.Properties = std::move(block);
    TZxRepBand band;
    band.ZxObject = &record;
    band.DesignLook = true;
    band.resize(200, 40);
    return band.grab().toImage();
}
} // namespace

TEST(ReportBandNames, EachTypeShowsItsName) {
    const struct {
        uint8_t type;
        const char* name;
    } rows[] = {
        {rbTitle, "Title"},          {rbPageHeader, "Page header"},     {rbDetail, "Detail"},
        {rbPageFooter, "Page footer"}, {rbSummary, "Summary"},          {rbGroupHeader, "Group header"},
        {rbGroupFooter, "Group footer"}, {rbSubDetail, "Sub-detail"},   {rbColumnHeader, "Column header"},
        {rbOverlay, "Overlay"},      {10, ""},                          {rbChild, "Child"},
        {12, ""},                    {255, ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ReportBandDesignName(row.type).toStdString(), row.name) << int(row.type);
}

TEST(ReportBandNames, TheSurfacePaintsTheNameOfTheBandsType) {
    // 10 has no name, like a type this build does not know; the child band has one
    const QImage unnamed = designedBand(77);
    EXPECT_EQ(designedBand(10), unnamed);
    EXPECT_NE(designedBand(rbChild), unnamed);
    EXPECT_NE(designedBand(rbChild), designedBand(rbOverlay));
}
