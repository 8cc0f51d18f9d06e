/*
 * Decides which object kinds may hold others, and for a proposed add builds the caption and text
 * of the box that refuses it. The refusal rules are checked in a fixed order, and the first one
 * that matches gives the answer.
 */
#include "designer/add_rules.h"

#include "catalogue/method_kinds.h"

// The report and both band kinds count as containers, along with the form-style panels and boxes.
bool IsContainerKind(TObjectType kind) {
    switch (kind) {
    case otPanel:
    case otTabSheet:
    case otGroupBox:
    case otScrollBox:
    case otReport:
    case otRepBand:
    case otRepSubDetailBand: return true;
    default: return false;
    }
}

namespace {
// Report elements: the report's labels, texts, pictures and shapes, and its container.
bool isReportElement(TObjectType kind) { return (kind >= otRepLabel && kind <= otRepImage) || kind == otRepContainer; }

QString nameOf(TObjectType kind) { return GetObjectTypeName(kind); }
} // namespace

std::optional<TAddRefusal> AddObjectRefusal(TObjectType kind, TObjectType parentKind) {
    if (kind == otSplitter && parentKind == otPanel)
        return TAddRefusal{QStringLiteral("Add Splitter Object"),
                           QStringLiteral("Form or Panel object can not be container (parent) for Splitter object, "
                                          "please try to add the Splitter to the ScrollBox, GroupBox or TabSheet "
                                          "object.")};
    const QString caption = QStringLiteral("Add ") + nameOf(kind) + QStringLiteral(" object");
    // Bands may go only directly into a report; for example, a band added to a panel gets the
    // caption "Add <band name> object".
    if ((kind == otRepBand || kind == otRepSubDetailBand) && parentKind != otReport)
        return TAddRefusal{caption, QStringLiteral("Only the ") + nameOf(otReport) +
                                        QStringLiteral(" object can be container (parent) for ") + nameOf(kind) +
                                        QStringLiteral(" object.")};
    if (isReportElement(kind) && parentKind != otReport && parentKind != otRepBand &&
        parentKind != otRepSubDetailBand)
        return TAddRefusal{caption, QStringLiteral("Only the ") + nameOf(otReport) + QStringLiteral(" or ") +
                                        nameOf(otRepBand) + QStringLiteral(" or ") + nameOf(otRepSubDetailBand) +
                                        QStringLiteral(" object can be container (parent) for ") + nameOf(kind) +
                                        QStringLiteral(" object.")};
    // Any other pair passes here, even a parent that is no container, since this does not call
    // IsContainerKind.
    return std::nullopt;
}
