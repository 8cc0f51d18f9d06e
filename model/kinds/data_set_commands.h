#pragma once
// The data-set commands of action lists, one routine for the desktop page and
// the web page: open, close, move, edit and post the data set of a table or
// query object, run a query's statement, set a field from another object and
// locate a record; and the text a display format gives a field.

#include "model/types.h"

#include <QtCore/QString>
#include <QtCore/QVariant>
#include <functional>
#include <optional>

class IDataSetForm;
class TField;
class TZxDataSetBlock;
struct TZxAction;
struct TZxObject;

// Where a command runs. The web page has no mask edit, spin edit or date-time
// picker, and shows no failure box of a data set (its message level is 0).
enum class TPageLevel { Web, Desktop };

// Whether the command is one of the data-set commands RunDataSetCommand runs.
bool ActsOnDataSet(TCommandType command);

// The value an object of the page offers a field: a memo's lines, an edit's
// text, a check box's or radio button's checked state, a list's selected value
// or item; on the desktop also a mask edit's text, a spin edit's value and a
// date-time picker's value. None for another kind or no object.
std::optional<QVariant> ObjectFieldValue(IDataSetForm& form, TZxObject* object, TPageLevel level);

// Runs one command for which ActsOnDataSet holds, on the table or query
// object named by the action's first parameter; nothing for another object.
void RunDataSetCommand(IDataSetForm& form, const TZxAction& action, TPageLevel level);

// As a page closes (its window closed, another page shown in its place): the
// record being edited or inserted in each table and query object under root,
// at any depth, is posted as the Post command posts it, which first takes what
// an open grid cell editor or a data-aware control holds. A post that fails
// (a value its field refuses, a write the database refuses) gives its message
// to refused and its record is cancelled, so nothing of it is written.
void PostEditedRecords(TZxObject& root, const std::function<void(const QString&)>& refused);

// The text of a field under the display formats of the table or query object
// that owns its data set (owner null: none): the first format named exactly
// as the field gives a number or date-time picture, or a text in which "~"
// stands for the field's text. With displayText false, the plain text.
QString FormattedFieldText(const TField& field, const TZxDataSetBlock* owner, bool displayText);
