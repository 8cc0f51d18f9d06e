#pragma once
// The field names a table or query object offers where a field is chosen:
// the action editor's field rows, the chart series editor's field lists, the
// inspector's field rows and the field, parameter and format dialogs.

#include "platform/dialogs.h"

#include <QtCore/QStringList>

class IDataSetForm;
class QSqlDatabase;
class TZxDataSetBlock;
struct TZxObject;

// An open data set's fields, or a closed one's persistent fields; without
// them the columns its table has, or its statement gives (its parameters put
// in through DoSQL with form at errorMessage), learnt from db by preparing
// the statement without running it (platform/sql_describe.h) and without
// opening the data set, so no event runs and nothing the statement does
// happens. Empty when the statement does not prepare or returns no rows.
QStringList DataSetFieldNames(TZxDataSetBlock& block, IDataSetForm* form, const QSqlDatabase& db, int errorMessage = 1);

// The boxes (caption "Information") of TryGetDataSetFieldNames; %1 is the
// connection's name.
struct TFieldListTexts {
    QString NoDatabase;
    QString NotFound;
    QString Question;
    TMsgDlgType QuestionIcon = mtInformation;
    // When set, a closed data set lists nothing and shows this box (after
    // its connection was found).
    QString NotActive;
};
// The wording of the action editor, the chart series editor and the
// parameters dialog.
TFieldListTexts EditorFieldListTexts();
// The wording of the inspector's field rows.
TFieldListTexts InspectorFieldListTexts();

// The field names of a table or query object's data set into list (emptied
// first); false and nothing listed for another kind or null (silently), or
// after the box telling why: no connection named, none of that name, the
// question for a closed one answered No or the connection still closed after
// opening it (a failure to open ends in the error box).
bool TryGetDataSetFieldNames(const TZxObject* object, IDataSetForm* form, QStringList& list, const TFieldListTexts& texts);

// The same without a box or a question, for lists filled as a dialog opens:
// a closed data set whose connection is not open lists nothing.
QStringList QuietDataSetFieldNames(const TZxObject* object, IDataSetForm* form);
