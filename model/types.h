/*
 * Each enumeration is paired with a count constant that ToEnum takes as its bound, so the count
 * must equal the number of enumerators and change with them. Records store the ordinal, so a new
 * value can only be appended: inserting one shifts every later ordinal and changes what existing
 * records mean.
 */
#pragma once
// The enumerations stored in project records, with their exact ordinals. Each
// is stored in one byte; ToEnum refuses a byte outside the enumeration, so a
// forged record never yields a value the code does not know.

#include <cstdint>
#include <optional>

// 72 values, from otPanel = 0 to otVariableList = 71; kObjectTypeCount must follow any change
// here.
enum TObjectType : uint8_t {
    otPanel, otTabNotebook, otTabSheet, otGroupBox, otScrollBox, otSplitter, otStandardButton,
    otImageButton, otImage, otSimpleText, otMemo, otRichText, otBevel, otDBQuery, otDBTable,
    otDBNavigator, otDBGrid, otDBText, otDBEdit, otDBMemo, otDBCheckBox, otDBListBox,
    otDBComboBox, otDBRadioGroup, otDBLookupListBox, otDBLookupComboBox, otDBRichText,
    otDBImage, otDBChart, otReport, otRepBand, otRepSubDetailBand, otRepLabel, otRepDBText,
    otRepSysData, otRepShape, otRepExpr, otRepMemo, otRepDBRichText, otRepRichText,
    otRepDBImage, otRepImage, otEdit, otCheckBox, otRadioButton, otListBox, otComboBox,
    otMaskEdit, otSpinEdit, otDateTimePicker, otColorBox, otTrackBar, otProgressBar,
    otTreeView, otListView, otWebBrowser, otMediaPlayer, otImageList, otTimer, otScrollBar,
    otMonthCalendar, otLabel, otText, otFadeButton, otShape, otBalloon, otNote,
    otRepContainer, otFlashPlayer, otPDFReader, otSlideShow, otVariableList,
};
constexpr int kObjectTypeCount = 72;

// IsVariableCommand relies on the variable commands forming one run from ctAssign (54) to
// ctArrayGetElement (81), the last value. A command placed inside that run counts as a variable
// command, and one appended after it does not.
enum TCommandType : uint8_t {
    ctClosePage, ctExit, ctShowPage, ctShowPageModal, ctGoToPage, ctNextPage, ctPreviousPage,
    ctFirstPage, ctLastPage, ctShowFullScreenBackground, ctSetWindowState,
    ctApplicationMinimize, ctApplicationRestore, ctMessage, ctOpenDatabase, ctCloseDatabase,
    ctOpenDataSet, ctCloseDataSet, ctDataSetFirst, ctDataSetLast, ctDataSetPrior,
    ctDataSetNext, ctDataSetEdit, ctDataSetAppend, ctDataSetInsert, ctDataSetDelete,
    ctDataSetPost, ctDataSetCancel, ctDataSetRefresh, ctPreviewPreport, ctPrintReport,
    ctPrinterSetup, ctPrintChart, ctExecuteSQL, ctShellExecute, ctDBGridNextPage,
    ctDBGridPriorPage, ctIfThenElse, ctSetObjectEnabled, ctSetObjectVisible, ctSetObjectFont,
    ctSetObjectColor, ctSetObjectText, ctSetObjectImage, ctSetObjectSelected,
    ctSetObjectUnselected, ctSetDataSetFieldValue, ctSetModalResult, ctDataSetLocate,
    ctCallObjectMethod, ctCallMethod, ctWhileDo, ctCallCustomMethod, ctLoop, ctAssign, ctAdd,
    ctSub, ctMul, ctDiv, ctNot, ctAnd, ctOr, ctEqu, ctInequ, ctLess, ctGreater,
    ctLessOrEqu, ctGreaterOrEqu, ctReferenceTo, ctReferenceAssign, ctTrunc, ctIntToStr,
    ctFloatToStr, ctDateTimeToStr, ctDateToStr, ctTimeToStr, ctStrToInt, ctStrToFloat,
    ctStrToDateTime, ctArraySetCount, ctArrayGetCount, ctArrayGetElement,
};
// 82 values, so ctArrayGetElement is 81 and a stored byte of 82 or more is refused.
constexpr int kCommandTypeCount = 82;

// The variable commands: assignment, arithmetic, comparisons, conversions
// and the array commands.
constexpr bool IsVariableCommand(TCommandType c) { return c >= ctAssign && c <= ctArrayGetElement; }

// vtNil is 0, the type a default TVariable holds; vtRaw, the last, is 9.
enum TVariableType : uint8_t {
    vtNil, vtString, vtInteger, vtFloat, vtDateTime, vtColor, vtBoolean, vtPointer, vtArray, vtRaw,
};
constexpr int kVariableTypeCount = 10;

// Two values each here and in TAppScriptType, so ToEnum accepts only the bytes 0 and 1.
enum TApplicationType : uint8_t { atNormal, atWebStandAlone };
constexpr int kApplicationTypeCount = 2;

enum TAppScriptType : uint8_t { apstNone, apstScript };
constexpr int kAppScriptTypeCount = 2;

enum TFormPositionType : uint8_t { fptScreen, fptWorkArea, fptDesktop };
constexpr int kFormPositionTypeCount = 3;

// 14 values, from fpDesigned = 0 to fpBottomLeftCorner = 13.
enum TFormPosition : uint8_t {
    fpDesigned, fpCenter, fpLeftCenter, fpTopCenter, fpRightCenter, fpBottomCenter, fpLeft,
    fpTop, fpRight, fpBottom, fpLeftTopCorner, fpTopRightCorner, fpRightBottomCorner,
    fpBottomLeftCorner,
};
constexpr int kFormPositionCount = 14;

// 57 values, from sfDesktop = 0 to sfComputersNearMe = 56.
enum TSpecialFolder : uint8_t {
    sfDesktop, sfInternet, sfPrograms, sfControls, sfPrinters, sfPersonal, sfFavorites,
    sfStartup, sfRecent, sfSendTo, sfBitBucket, sfStartMenu, sfMyDocuments, sfMyMusic,
    sfMyVideo, sfDesktopDirectory, sfDrives, sfNetwork, sfNethood, sfFonts, sfTemplates,
    sfCommonStartMenu, sfCommonPrograms, sfCommonStartup, sfCommonDesktopDirectory, sfAppData,
    sfPrinthood, sfLocalAppData, sfALTStartup, sfCommonALTStartup, sfCommonFavorites,
    sfInternetCache, sfCookies, sfHistory, sfCommonAppData, sfWindows, sfSystem,
    sfProgramFiles, sfMyPictures, sfProfile, sfSystemX86, sfProgramFilesX86,
    sfProgramFilesCommon, sfProgramFilesCommonX86, sfCommonTemplates, sfCommonDocuments,
    sfCommonAdminTools, sfAdminTools, sfConnections, sfCommonMusic, sfCommonPictures,
    sfCommonVideo, sfResources, sfResourcesLocalized, sfCommonOEMLinks, sfCDBurnArea,
    sfComputersNearMe,
};
constexpr int kSpecialFolderCount = 57;

// A stored 2 reads as dctString; 3 and above are refused with kDBConnectionTypeCount.
enum TDBConnectionType : uint8_t { dctAccess, dctFile, dctString };
constexpr int kDBConnectionTypeCount = 3;

// The enumeration value of a stored byte, or nothing when the byte lies
// outside the enumeration's count values.
template <typename E> std::optional<E> ToEnum(uint8_t stored, int count) {
    // The byte is promoted to int before the compare, so with kVariableTypeCount (10) a stored 9
    // gives vtRaw and 10 or 255 give nothing; a count of 0 refuses every byte.
    if (stored >= count) return std::nullopt;
    return static_cast<E>(stored);
}
