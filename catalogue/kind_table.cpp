#include "catalogue/kind_table.h"

#include "model/types.h"

// One line per kind with routines:
//     at(mkApp) = KindRoutines(&AppGetMethodNames, &AppGetMethodArguments, &AppExecuteMethod);
// A kind left empty is not built yet: it lists only the frame's generic
// methods (where it has them) and reports any other method as not supported.
TMethodKindTable BuiltInMethodKinds() {
    TMethodKindTable k{};
    const auto at = [&](int32_t kind) -> TMethodKindEntry& { return k[static_cast<size_t>(kind - kFirstMethodKind)]; };

    // Only the frame's generic methods.
    for (const int32_t kind : {otTabNotebook, otGroupBox, otSplitter, otImageButton, otBevel, otDBNavigator, otDBText})
        at(kind) = kFrameOnlyKind;
    // No methods at all.
    for (const int32_t kind : {otTabSheet, otRepBand, otRepSubDetailBand, otRepDBText, otRepSysData, otRepShape,
                               otRepExpr, otRepDBRichText, otRepRichText, otRepDBImage, otRepImage, otRepContainer})
        at(kind) = kFrameOnlyKind;

    return k;
}
