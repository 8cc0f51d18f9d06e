// What the command reference says of each of the 82 commands: the settings
// the action editor's panel shows for it and what it does.

#include "editors/script/reference_text.h"

#include <array>

namespace {
// The settings text of commands whose panel has no settings. CommandReferenceHtml sees its first
// character is the terminator and writes "none".
constexpr const char* kNoSettings = "";
// Shared by every command that acts on one table or query, so all of them read the same settings
// line.
constexpr const char* kDataSet = "DataSet: a table or query object of the page";
// Shared by the commands that open a named page in a window. ShowPageModal has its own text
// because it adds the Result Actions.
constexpr const char* kFormSettings =
    "Form Name; Close after (ms): Never, or the time after which the page closes itself; "
    "Press any key or click to close form";

// The table is indexed by command ordinal and sized by kCommandTypeCount, so it cannot hold more
// entries than there are commands. Each entry gives the command, its settings in the form "Label:
// explanation; Label", matching the editor's panel, and what the command does.
// CommandReferenceHtml reads both strings as UTF-8 and escapes them, so they must be plain text:
// an ampersand or angle bracket appears as written, and markup would show as text. Because the
// table is constexpr, it exists for the whole program, and the pointers FindCommandText returns
// stay valid. A new command's entry must go at its ordinal's position.
constexpr std::array<TCommandText, kCommandTypeCount> kCommandTexts = {{
    {ctClosePage, kNoSettings,
     "Closes the page that runs the list, once the list has finished. A page opened from a web page goes back "
     "to the page that opened it."},
    {ctExit, kNoSettings,
     "Ends the program: the running lists stop before their next action and the main page closes. In a web "
     "application it ends the user's session, and the browser shows the project's closing message."},
    {ctShowPage, kFormSettings,
     "Opens the named page in a window of its own, beside the page that runs the list. With a close time the "
     "page closes itself after that time; with the key setting any key or click closes it. Nothing happens "
     "while the designer previews a page."},
    {ctShowPageModal, "Form Name; Close after (ms); Result Actions: the list run after the page has closed",
     "Opens the named page as a modal window: the list waits until the page is closed, then runs its Result "
     "Actions, whose If conditions can test the result the page set with SetModalResult. On a web page the "
     "named page takes the browser's page, and CloseForm there comes back."},
    {ctGoToPage, "Form Name",
     "Shows the named page in the window of the page that runs the list, once the list has finished. The "
     "window keeps its size."},
    {ctNextPage, kNoSettings,
     "Shows the next page of the project, in the order of the project tree, in this window; nothing on the "
     "last page."},
    {ctPreviousPage, kNoSettings, "Shows the page before this one in this window; nothing on the first page."},
    {ctFirstPage, kNoSettings, "Shows the project's first page in this window."},
    {ctLastPage, kNoSettings, "Shows the project's last page in this window."},
    {ctShowFullScreenBackground, "Form Name",
     "Opens the named page maximised without a frame behind the program's other windows, as a background that "
     "takes no input. A second background page replaces the first."},
    {ctSetWindowState, "Window State: Normal, Minimized or Maximized",
     "Sets the window of the page that runs the list to its normal size, minimises it or maximises it."},
    {ctApplicationMinimize, kNoSettings, "Minimises the program's windows."},
    {ctApplicationRestore, kNoSettings, "Brings the program's minimised windows back."},
    {ctMessage,
     "Message; Caption; Icon and Buttons: a warning, information or stop icon with OK, or a question with Yes "
     "and No (and Cancel); YES Actions and NO Actions",
     "Shows a message box and waits for the answer. With the question styles the answer Yes runs the YES "
     "Actions and No the NO Actions; Cancel runs neither. On a web page the message is shown over the page and "
     "nothing is asked."},
    {ctOpenDatabase, "Database: a connection of the project",
     "Connects the database connection; a connection that fails says why in a box."},
    {ctCloseDatabase, "Database: a connection of the project",
     "Disconnects the database connection; its tables and queries close."},
    {ctOpenDataSet, kDataSet,
     "Opens the table or query: its records are read, and its grids and data-aware objects show them."},
    {ctCloseDataSet, kDataSet, "Closes the table or query; its grids and data-aware objects show nothing."},
    {ctDataSetFirst, kDataSet, "Makes the first record of the table or query the current one."},
    {ctDataSetLast, kDataSet, "Makes the last record the current one."},
    {ctDataSetPrior, kDataSet, "Moves to the record before the current one."},
    {ctDataSetNext, kDataSet, "Moves to the record after the current one."},
    {ctDataSetEdit, kDataSet,
     "Puts the current record into edit state, so that changes made to it can be posted."},
    {ctDataSetAppend, kDataSet, "Adds an empty record at the end and puts it into insert state."},
    {ctDataSetInsert, kDataSet, "Adds an empty record before the current one and puts it into insert state."},
    {ctDataSetDelete, kDataSet, "Deletes the current record from the database at once, without asking."},
    {ctDataSetPost, kDataSet, "Writes the record being edited or inserted into the database."},
    {ctDataSetCancel, kDataSet, "Drops the changes of the record being edited or inserted."},
    {ctDataSetRefresh, kDataSet, "Reads the records of the table or query again from the database."},
    {ctPreviewPreport, "Report: a report object of the page",
     "Lays the report out over its table or query and shows the pages in the report preview window, which can "
     "print them and save them to a file."},
    {ctPrintReport,
     "Report; Output: Printer, or a PDF, rich text, Excel or text file",
     "Prints the report on the default printer, or asks for a file name and exports the report in the chosen "
     "format."},
    {ctPrinterSetup, "Report",
     "Shows the printer dialog for the report; the printer and settings chosen are used by the report's next "
     "prints while the program runs."},
    {ctPrintChart, "DBChart: a chart object of the page",
     "Prints the chart on the default printer, as large as the page allows in the chart's proportions."},
    {ctExecuteSQL, "DBQuery: a query object of the page",
     "Runs the query's SQL statement (an INSERT, UPDATE or DELETE, say) with its parameters bound, without "
     "opening it as a data set."},
    {ctShellExecute, "File Name; Parameter; Default Directory",
     "Opens a file, folder, web address or program with the program the desktop uses for it, with the "
     "parameters given, in the folder given. A name that starts with \\ or . is taken inside the program's "
     "folder (in the designer, the project's folder)."},
    {ctDBGridNextPage, "DBGrid: a grid object of the page",
     "Shows the next page of rows of a grid on a web page. Desktop grids scroll by themselves."},
    {ctDBGridPriorPage, "DBGrid: a grid object of the page", "Shows the previous page of rows of a web grid."},
    {ctIfThenElse,
     "If: a Boolean variable, or (Old Version) a condition; Then Actions; Else Actions",
     "Runs the Then Actions when the Boolean variable is true and the Else Actions when it is false. The "
     "conditions of the old version test the result of the modal page that has just closed, whether a table or "
     "query has records or is open, whether an object or list item is selected, and whether a database "
     "connection is connected."},
    {ctSetObjectEnabled, "Value: True or False; Object: an object or menu item of the page",
     "Enables or disables the object or menu item; a disabled one takes no clicks or typing."},
    {ctSetObjectVisible, "Value: True or False; Object: an object or menu item of the page",
     "Shows or hides the object or menu item."},
    {ctSetObjectFont, "Font; Object",
     "Gives the object the chosen font: name, size, colour and style. Panels, notebooks, group and scroll boxes, "
     "buttons, labels, memos, the grid, the data-aware objects and the input objects take it."},
    {ctSetObjectColor, "BackColor; Object", "Sets the background colour of the object."},
    {ctSetObjectText, "Text; Text Object: an object, status bar panel or menu item",
     "Sets the text or caption of a panel, tab sheet, group box, button, image button, label, edit, check box, "
     "radio button or memo, the text of a status bar panel or the caption of a menu item."},
    {ctSetObjectImage, "Image: a picture; Image Object",
     "Shows the chosen picture in the image object, or clears it when no picture is chosen."},
    {ctSetObjectSelected, "Object; ItemIndex: the item of a list or combo box",
     "Checks a check box, radio button or menu item, or selects the item of a list box or combo box."},
    {ctSetObjectUnselected, "Object",
     "Unchecks a check box, radio button or menu item, or leaves a list box or combo box without a selected "
     "item."},
    {ctSetDataSetFieldValue,
     "DataSet; Field Name; Value(Object): the object of the page whose value is written",
     "Writes the value an object of the page shows (the text of an edit or memo, the state of a check box, the "
     "selected item of a list) into the field of the current record. Put the record into edit or insert state "
     "first and post it afterwards."},
    {ctSetModalResult, "Modal Result: None, Ok or Cancel",
     "Sets the result of this page, which the Result Actions of the ShowFormModal that opened it test after the "
     "page has closed. It does not close the page: CloseForm does."},
    {ctDataSetLocate, "DataSet; Key Field; Key Value: the object of the page whose value is looked for; Partial Key",
     "Makes the first record whose key field equals the value an object of the page shows the current one; "
     "with Partial Key a field that begins with the value is enough."},
    {ctCallObjectMethod, "Object: an object of the page, the page (Form), a menu item or a status bar panel; "
                         "Method; Arguments",
     "Calls a method of the object with the arguments given; results land in the variables named as "
     "arguments. The method reference lists every method and its arguments."},
    {ctCallMethod, "Categories: a built-in kind; Method; Arguments",
     "Calls a method of a built-in kind: App, Form, Dialogs, FileAndDir, String, Color, DateTime, Random, "
     "Shell, ListItem, TreeNode, System, Registry or VariableList (web pages: App, Dialogs, String, Color, "
     "DateTime and Random)."},
    {ctWhileDo, "While: a Boolean variable; True/False: while true or while false; Do Actions",
     "Runs the Do Actions again and again while the variable is true (or, with the second choice, while it is "
     "false). The actions must change the variable, or end the program, for the loop to end. The command list "
     "no longer offers it; a list that holds it shows it and runs it."},
    {ctCallCustomMethod, "Method Name: a custom method of the page or the project",
     "Runs the custom method: the page's method of that name, else the project's."},
    {ctLoop, "Loop Count: an integer variable; True to Break: a Boolean variable or ~; Loop Actions",
     "Runs the Loop Actions as many times as the count variable holds when the loop starts. Before each pass "
     "the loop ends when the break variable is true."},
    {ctAssign, "Arg1: the variable that receives the value; Arg2: a variable or a value",
     "Copies the value, or the other variable's value, into the variable. An integer goes into a float "
     "variable; an object variable takes nil or another object variable."},
    {ctAdd, "Arg1: the variable that receives the result; Arg2 and Arg3: variables or values",
     "Arg1 becomes Arg2 + Arg3: the sum of integers or floats, or the two texts joined."},
    {ctSub, "Arg1: the variable that receives the result; Arg2 and Arg3: variables or values",
     "Arg1 becomes Arg2 - Arg3, for integers and floats."},
    {ctMul, "Arg1: the variable that receives the result; Arg2 and Arg3: variables or values",
     "Arg1 becomes Arg2 * Arg3, for integers and floats."},
    {ctDiv, "Arg1: a float variable that receives the result; Arg2 and Arg3: variables or values",
     "Arg1 becomes Arg2 / Arg3. The result is a float; dividing by 0 is an error."},
    {ctNot, "Arg1: the Boolean variable that receives the result; Arg2: a Boolean variable",
     "Arg1 becomes true when Arg2 is false, and false when it is true."},
    {ctAnd, "Arg1: the Boolean variable that receives the result; Arg2 and Arg3: Boolean variables",
     "Arg1 becomes true when both Arg2 and Arg3 are true."},
    {ctOr, "Arg1: the Boolean variable that receives the result; Arg2 and Arg3: Boolean variables",
     "Arg1 becomes true when Arg2 or Arg3, or both, are true."},
    {ctEqu, "Arg1: the Boolean variable that receives the result; Arg2: a variable; Arg3: a variable or a value",
     "Arg1 becomes true when Arg2 equals Arg3. Texts are compared with regard to case, an integer and a float "
     "as numbers, an object variable with nil."},
    {ctInequ, "Arg1: the Boolean variable that receives the result; Arg2: a variable; Arg3: a variable or a value",
     "Arg1 becomes true when Arg2 differs from Arg3."},
    {ctLess, "Arg1: the Boolean variable that receives the result; Arg2: an integer, float or date-time "
             "variable; Arg3: a variable or a value",
     "Arg1 becomes true when Arg2 is less than Arg3."},
    {ctGreater, "Arg1: the Boolean variable that receives the result; Arg2: an integer, float or date-time "
                "variable; Arg3: a variable or a value",
     "Arg1 becomes true when Arg2 is greater than Arg3."},
    {ctLessOrEqu, "Arg1: the Boolean variable that receives the result; Arg2: an integer, float or date-time "
                  "variable; Arg3: a variable or a value",
     "Arg1 becomes true when Arg2 is less than or equal to Arg3."},
    {ctGreaterOrEqu, "Arg1: the Boolean variable that receives the result; Arg2: an integer, float or date-time "
                     "variable; Arg3: a variable or a value",
     "Arg1 becomes true when Arg2 is greater than or equal to Arg3."},
    {ctReferenceTo, "Arg1: the object variable that receives the reference; Arg2: a variable",
     "Makes the object variable refer to the variable Arg2. The command list does not offer it; a list that "
     "holds it runs it."},
    {ctReferenceAssign, "Arg1: the object variable that receives the reference; Arg2: an object variable",
     "Makes Arg1 refer to what Arg2 refers to. The command list does not offer it; a list that holds it runs "
     "it."},
    {ctTrunc, "Arg1: the integer variable that receives the result; Arg2: a float variable",
     "Arg1 becomes the float without its fraction, cut toward zero (-2.7 gives -2)."},
    {ctIntToStr, "Arg1: the string variable that receives the text; Arg2: an integer variable",
     "Arg1 becomes the integer written in decimal digits."},
    {ctFloatToStr, "Arg1: the string variable that receives the text; Arg2: a float variable",
     "Arg1 becomes the float as text, with up to 15 significant digits and a point as the decimal separator."},
    {ctDateTimeToStr, "Arg1: the string variable that receives the text; Arg2: a date-time variable",
     "Arg1 becomes the date and time as text, as 3/15/2023 2:05:09 PM; at midnight the time is left out."},
    {ctDateToStr, "Arg1: the string variable that receives the text; Arg2: a date-time variable",
     "Arg1 becomes the date as text, as 3/15/2023."},
    {ctTimeToStr, "Arg1: the string variable that receives the text; Arg2: a date-time variable",
     "Arg1 becomes the time of day as text, as 2:05:09 PM."},
    {ctStrToInt, "Arg1: the integer variable that receives the number; Arg2: a string variable; Arg3: a Boolean "
                 "variable that tells whether the text was a number, or ~",
     "Reads the text as an integer. With Arg3, a text that is no integer sets Arg3 false and leaves Arg1 as it "
     "was; without it, such a text is an error."},
    {ctStrToFloat, "Arg1: the float variable that receives the number; Arg2: a string variable; Arg3: a Boolean "
                   "variable, or ~",
     "Reads the text as a number with a point as the decimal separator; Arg3 as for StrToInt."},
    {ctStrToDateTime, "Arg1: the date-time variable that receives the value; Arg2: a string variable; Arg3: a "
                      "Boolean variable, or ~",
     "Reads the text as a date and time written as 3/15/2023 2:05:09 PM; Arg3 as for StrToInt."},
    {ctArraySetCount, "Arg1: an array variable; Arg2: the number of elements, an integer variable or a number",
     "Sets how many elements the array holds: new elements are not assigned yet, and elements past the new "
     "count are removed. The command list does not offer it; a list that holds it runs it."},
    {ctArrayGetCount, "Arg1: the integer variable that receives the count; Arg2: an array variable",
     "Arg1 becomes the number of elements of the array. The command list does not offer it; a list that holds "
     "it runs it."},
    {ctArrayGetElement, "Arg1: the object variable that receives the reference; Arg2: an array variable; Arg3: "
                        "the element's index, counted from 0",
     "Makes the object variable refer to one element of the array; an index outside the array is an error. "
     "The command list does not offer it; a list that holds it runs it."},
}};

// Runs at compile time and compares each entry's Command with its position. Example: the entry at
// position 5 must name the command whose ordinal is 5.
constexpr bool TextsInOrder() {
    // The first entry out of place ends the check with false.
    for (size_t i = 0; i < kCommandTexts.size(); ++i)
        if (static_cast<size_t>(kCommandTexts[i].Command) != i) return false;
    return true;
}
// Because this is checked at compile time, a misplaced entry stops the build instead of showing
// another command's text at run time. Entries inserted out of order, or one dropped from the
// middle, shift the ones after it and fail the check.
static_assert(TextsInOrder(), "the command texts are indexed by the command's ordinal");
} // namespace

// A constant-time lookup by ordinal, which works only because the compile-time check has made
// position and ordinal the same.
const TCommandText* FindCommandText(TCommandType command) {
    // An ordinal at or beyond the table's size gives nullptr. A negative ordinal, converted to
    // size_t, becomes a very large value and also gives nullptr.
    const auto i = static_cast<size_t>(command);
    return i < kCommandTexts.size() ? &kCommandTexts[i] : nullptr;
}
