#pragma once
// The condition kinds of an IfThenElse action whose OptionInt is 0 or more
// (a negative OptionInt tests a Boolean variable instead).

#include <QtCore/QString>
#include <cstdint>

// "ModalResultNone", "ModalResultOK", "ModalResultCancel",
// "DataSetRecordExists", "ObjectSelected", "DataSetActive", "DatabaseActive"
// for 0 to 6; "Unknown" for any other number.
QString GetIfConditionName(int32_t kind);
// The kind of a name (compared exactly); 0 for a name it does not know.
int32_t GetIfConditionType(const QString& name);
