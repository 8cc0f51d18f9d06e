// What the method reference says of each method: one text per method of a
// kind, or one text for every kind with a method of that name where the
// method does the same on each; and the arguments whose role is not the one
// their flags give.

#include "editors/script/reference_text.h"

#include "catalogue/method_kinds.h"
#include "model/types.h"

#include <initializer_list>

namespace {
// One entry of the method reference: a method name, its text, and the kinds it applies to. Several
// entries can carry the same name, and only Kinds tells them apart. SetValue, for example, has
// entries for charts, for tables and queries, for check and radio buttons, and for spin edits. So
// MethodDescription has to match the name and the kind before it takes Text.
struct TMethodText {
    // Each value is compared as a plain int32_t with the caller's kind, and ot and mk constants
    // can be mixed in one list. A kind-specific entry beats an empty-Kinds entry of the same name
    // wherever the two stand in the table. MethodDescription returns at the first kind match, but
    // it only keeps the shared text aside.
    std::initializer_list<int32_t> Kinds;  // empty: every kind with a method of the name
    // Compared exactly with the name MethodDescription is given, case included. SetText and
    // settext are different methods here. A name that no kind offers simply never matches
    // anything.
    const char* Method;
    // Points at a string literal, which lives as long as the program, so the table needs no
    // copies. MethodDescription turns it into a QString with fromUtf8 only when it returns it.
    const char* Text;
};

// the kinds that share a set of methods
#define FADING otLabel, otText, otFadeButton, otShape, otBalloon, otNote
// Both macros expand to bare comma-separated kinds inside an entry's Kinds braces, so an entry
// written {{ITEM_LISTS}, ...} covers six kinds at once. ITEM_LISTS puts the mkStrings kind next to
// five list, combo and radio-group object kinds because they share the same item methods. FADING
// likewise gives six object kinds the alpha methods. Both names are undefined right after the
// table, so they reach no other code.
#define ITEM_LISTS otListBox, otComboBox, otDBListBox, otDBComboBox, otDBRadioGroup, mkStrings

// MethodDescription scans this table from top to bottom on every call. Order matters in two cases
// only: among empty-Kinds entries of one name the first wins, and among specific entries naming
// the same kind and method the first wins. Trace for (mkForm, "SetCaption"): the shared SetCaption
// near the top is kept aside, then the mkForm entry matches and its page-caption text is returned.
// GetText for otText, otListBox or otComboBox likewise gets its own entry instead of the shared
// one. A new specific entry overrides a shared one wherever it is placed.
const TMethodText kMethodTexts[] = {
    // every kind that has them
    {{}, "SetEnabled", "Enables or disables the object: a disabled object takes no clicks or typing."},
    {{}, "GetEnabled", "Tells whether the object is enabled."},
    {{}, "SetVisible", "Shows or hides the object."},
    {{}, "GetVisible", "Tells whether the object is shown."},
    {{}, "SetFocus", "Puts the keyboard focus on the object, when it is shown and enabled."},
    {{}, "SetFontProperties",
     "Changes the font of the object: each argument given sets its part (name, colour, size, bold, italic, "
     "underline, strike-out); an omitted one keeps it."},
    {{}, "GetFontProperties", "Gives the parts of the object's font, each into its variable."},
    {{}, "SetCaption", "Sets the caption the object shows."},
    {{}, "GetCaption", "Gives the caption the object shows."},
    {{}, "SetText", "Sets the text of the object."},
    {{}, "GetText", "Gives the text of the object."},
    {{}, "SetBackColor", "Sets the background colour."},
    {{}, "GetBackColor", "Gives the background colour."},
    {{}, "SetBounds",
     "Moves and sizes the object: each of left, top, width and height that is given replaces the current one."},
    {{}, "SaveToFile", "Writes the content to the named file."},
    {{}, "LoadFromFile", "Replaces the content by that of the named file."},
    {{}, "GetPosition", "Gives the position."},
    {{}, "SetPosition", "Sets the position; the object keeps it within its range."},

    // App
    {{mkApp}, "ShowModal",
     "Opens the named page as a modal window and waits until it is closed. On the web the page takes the "
     "browser's page, and its Close comes back."},
    {{mkApp}, "ShowForm",
     "Opens the named page in a window of its own; with script syntax Instance receives the page, whose methods "
     "can then be called as Form's."},
    {{mkApp}, "ShowSplashScreen",
     "Opens the named page as a modal splash screen that closes after the time given (3000 ms when omitted) or "
     "at any key or click."},
    {{mkApp}, "ShowBackground", "Opens the named page as the full-screen background behind the other windows."},
    {{mkApp}, "GetMainForm", "Gives the program's main page, whose methods can then be called as Form's."},
    {{mkApp}, "GetAppDir",
     "Gives the program's folder (in the designer, the project's folder), without a slash at the end."},
    {{mkApp}, "GetParamCount", "Gives the number of parameters the program was started with."},
    {{mkApp}, "GetParamStr",
     "Gives one parameter the program was started with: 0 is the program's own path; past the last one the "
     "text is empty."},
    {{mkApp}, "Exit",
     "Ends the program, as the Exit command does; in a web application it ends the user's session."},

    // Form
    {{mkForm}, "Close",
     "Closes the page once the running list has finished; on the web it goes back to the page shown before."},
    {{mkForm}, "SetCaption", "Sets the page's caption (on the web, the browser page's title)."},
    {{mkForm}, "GetCaption", "Gives the page's caption."},
    {{mkForm}, "GoToForm", "Shows the named page in this page's window, once the running list has finished."},
    {{mkForm}, "OnCloseQuery_Set_CanClose",
     "Used in the page's custom event OnCloseQuery: false keeps the page open when it is asked to close."},
    {{mkForm}, "CallMethod", "Runs the page's custom method of that name."},
    {{mkForm}, "SetVisible", "Shows or hides the page's window without running its OnShow actions."},

    // Font
    {{mkFont}, "SetProperties",
     "Changes the font: each argument given sets its part (name, colour, size, bold, italic, underline, "
     "strike-out)."},
    {{mkFont}, "GetProperties", "Gives the parts of the font, each into its variable."},
    {{mkFont}, "Assign", "Makes the font a copy of the source font."},

    // MenuItem and StatusBarPanel
    {{mkMenuItem}, "SetChecked", "Sets or clears the menu item's check mark."},
    {{mkMenuItem}, "GetChecked", "Tells whether the menu item is checked."},
    {{mkMenuItem}, "Click", "Runs the menu item's actions, as a click on it would."},
    {{mkStatusBarPanel}, "SetCaption", "Sets the text of the status bar panel."},
    {{mkStatusBarPanel}, "GetCaption", "Gives the text of the status bar panel."},

    // Dialogs
    {{mkDialogs}, "OpenDialog",
     "Shows the file-open dialog, starting at the file the variable names, with the filter given (as "
     "\"Text files (*.txt)|*.txt\"); the variable receives the file chosen, or an empty text when the dialog "
     "is cancelled."},
    {{mkDialogs}, "SaveDialog", "Shows the file-save dialog, as OpenDialog does."},
    {{mkDialogs}, "ColorDialog",
     "Shows the colour dialog starting with the variable's colour; the variable receives the colour chosen, or "
     "keeps its colour when the dialog is cancelled."},
    {{mkDialogs}, "FontDialog",
     "Shows the font dialog starting with the font the variables describe; when it is confirmed each variable "
     "receives its part of the font chosen."},
    {{mkDialogs}, "SelectDir",
     "Shows the folder dialog starting at the variable's folder; the variable receives the folder chosen."},
    {{mkDialogs}, "MessageDialog",
     "Shows a message box with the text; the caption defaults to the program's title. Flags choose the buttons "
     "and icon as numbers (0 OK, 1 OK and Cancel, 3 Yes, No and Cancel, 4 Yes and No; add 16 for the stop "
     "icon, 32 question, 48 warning, 64 information); Result receives the button pressed (1 OK, 2 Cancel, 6 "
     "Yes, 7 No). On the web the text is shown over the page and nothing is asked."},

    // DateTime
    {{mkDateTime}, "Now", "Gives the current local date and time."},
    {{mkDateTime}, "FormatDateTime",
     "Writes the date-time as text in the format given, as yyyy-mm-dd hh:nn:ss (mm is the month, nn the "
     "minutes)."},
    {{mkDateTime}, "DecodeDateTime",
     "Splits the date-time into year, month, day, hour, minute, second and millisecond."},
    {{mkDateTime}, "EncodeDateTime",
     "Changes the parts given (year, month and so on) of the date-time variable and keeps the others; parts "
     "that make no date, such as month 13, are an error."},

    // String
    {{mkString}, "Part",
     "Keeps Count characters of the text from position Index on (counted from 1) in the variable."},
    {{mkString}, "Delete", "Removes Count characters of the text from position Index on (counted from 1)."},
    {{mkString}, "Length", "Gives the number of characters of the text."},
    {{mkString}, "LowerCase", "Turns the letters A to Z of the variable's text into a to z."},
    {{mkString}, "UpperCase", "Turns the letters a to z of the variable's text into A to Z."},
    {{mkString}, "Pos",
     "Gives the position (from 1) where SubString first occurs in String, with regard to case; 0 when it does "
     "not."},
    {{mkString}, "Replace",
     "Replaces in the variable's text the first occurrence of the old text by the new one, or every occurrence "
     "with ReplaceAll, without regard to case with IgnoreCase."},
    {{mkString}, "Trim", "Removes blanks and control characters at both ends of the variable's text."},

    // Strings, and the item lists of the list and combo boxes
    {{ITEM_LISTS}, "GetItem", "Gives the text of the item at ItemIndex (counted from 0)."},
    {{ITEM_LISTS}, "GetItemCount", "Gives the number of items."},
    {{ITEM_LISTS}, "AddItem", "Adds an item at the end."},
    {{ITEM_LISTS}, "DeleteItem", "Deletes the item at ItemIndex (counted from 0)."},
    {{ITEM_LISTS}, "ClearItems", "Removes every item."},
    {{ITEM_LISTS}, "GetItemsText", "Gives every item as one text, each item on a line of its own."},
    {{ITEM_LISTS}, "SetItemsText", "Replaces the items by the lines of the text."},

    // Color and Random
    {{mkColor}, "SetRedGreenBlue",
     "Changes the red, green and blue parts (0 to 255) given of the colour variable and keeps the others."},
    {{mkColor}, "GetRedGreenBlue", "Gives the red, green and blue parts (0 to 255) of the colour."},
    {{mkRandom}, "RandomInteger", "Gives a random integer from 0 to Range - 1."},
    {{mkRandom}, "RandomFloat", "Gives a random number from 0 up to (not including) 1."},

    // FileAndDir
    {{mkFileAndDir}, "ApplicationDir",
     "Gives the program's folder (in the designer, the project's folder), without a slash at the end."},
    {{mkFileAndDir}, "GetSpecialFolder",
     "Gives the path of a special folder of the user (the desktop, documents, application data...); empty when "
     "the name is unknown."},
    {{mkFileAndDir}, "CreateDir", "Creates the folder, and the folders above it that are missing."},
    {{mkFileAndDir}, "DirExists", "Tells whether the folder exists."},
    {{mkFileAndDir}, "FileExists", "Tells whether the file exists."},
    {{mkFileAndDir}, "GetFolderNames", "Gives the names of the folder's sub-folders, one a line."},
    {{mkFileAndDir}, "GetFileNames", "Gives the names of the folder's files, one a line."},
    {{mkFileAndDir}, "Copy",
     "Copies a file, or a folder with everything in it, into the target folder, which must exist; files of the "
     "same name there are replaced."},
    {{mkFileAndDir}, "RemoveDir", "Removes the folder when it is empty."},
    {{mkFileAndDir}, "DeleteFile", "Deletes the file."},
    {{mkFileAndDir}, "IniFileWrite",
     "Writes a value into a settings (ini) file under its section and name: the first of the values given "
     "(text, integer, float, Boolean, colour, date-time) is written."},
    {{mkFileAndDir}, "IniFileRead",
     "Reads a value of a settings (ini) file, from its section and name, into each variable given, as that "
     "variable's type; a variable keeps its value when the file has no such value, so give it the default "
     "first."},

    // Shell
    {{mkShell}, "Open", "Opens the file, folder or web address with the program the desktop uses for it."},
    {{mkShell}, "Print", "Prints the document on the default printer."},
    {{mkShell}, "Email", "Opens the e-mail program with a new message to the address."},
    {{mkShell}, "Browse", "Opens the folder in the file manager."},
    {{mkShell}, "ShellExecute",
     "Opens, prints or browses a file with parameters and a working folder, as the ShellExecute command does; "
     "Result receives a number above 32 when it succeeded."},
    {{mkShell}, "FindExecutable", "Gives the program that opens the file, when there is one."},
    {{mkShell}, "FindWindow", "Gives the handle of the window with exactly that title; 0 when there is none."},
    {{mkShell}, "SetForegroundWindow", "Brings the window with that handle to the front."},

    // System and Registry
    {{mkSystem}, "Is2000", "Tells whether the system reports version 5.0."},
    {{mkSystem}, "IsXP", "Tells whether the system reports version 5.1."},
    {{mkSystem}, "Is2003", "Tells whether the system reports version 5.2."},
    {{mkSystem}, "IsVista", "Tells whether the system reports version 6.0."},
    {{mkSystem}, "IsWin7", "Tells whether the system reports version 6.1."},
    {{mkSystem}, "GetOSVersion", "Gives the system's major and minor version and build number."},
    {{mkRegistry}, "ReadValue",
     "Reads the value of the key into the variable, as the variable's type. Keys start with their root, as "
     "HKEY_CURRENT_USER\\Software\\MyProgram."},
    {{mkRegistry}, "WriteValue", "Writes the variable's value under the name in the existing key."},
    {{mkRegistry}, "CreateKey", "Creates the key and the keys above it that are missing."},
    {{mkRegistry}, "DeleteKey", "Deletes the key."},
    {{mkRegistry}, "DeleteValue", "Deletes the named value of the key."},
    {{mkRegistry}, "KeyExists", "Tells whether the key exists."},
    {{mkRegistry}, "ValueExists", "Tells whether the key holds a value of that name."},

    // list view, tree view, their items and nodes
    {{otListView, otTreeView}, "GetSelectedName", "Gives the name of the selected item's record; empty when none."},
    {{otListView}, "GetSelected", "Gives the selected item (nil when none), whose ListItem methods can then be called."},
    {{otTreeView}, "GetSelected", "Gives the selected node (nil when none), whose TreeNode methods can then be called."},
    {{otListView}, "GetCount", "Gives the number of items."},
    {{otTreeView}, "GetCount", "Gives the number of nodes on every level."},
    {{otListView}, "GetItem", "Gives the item at Index (counted from 0); nil outside the items."},
    {{otTreeView}, "GetNode", "Gives the node at Index, counted over every level from 0; nil outside the nodes."},
    {{otListView}, "AddItem", "Adds an empty item at the end and gives it."},
    {{otTreeView}, "AddNode",
     "Adds an empty node as the last child of ParentNode, or at the top level without one, and gives it."},
    {{otListView}, "DeleteItem", "Deletes the item at Index."},
    {{otTreeView}, "DeleteNode", "Deletes the node at Index with its children."},
    {{otListView, otTreeView}, "Clear", "Deletes every item and its record."},
    {{mkListItem}, "SetProperties",
     "Sets the item's caption, image, sub-items (one a line) and selection, and the value kept with its "
     "record."},
    {{mkListItem}, "GetProperties",
     "Gives the item's caption, image, sub-items (one a line), selection and the value kept with its record."},
    {{mkListItem, mkTreeNode}, "GetIndex", "Gives the position among its siblings, counted from 0."},
    {{mkListItem}, "MakeVisible", "Scrolls the view until the item can be seen."},
    {{mkListItem}, "Delete", "Deletes the item and its record."},
    {{mkTreeNode}, "SetProperties", "Sets the node's text, image and selection, and the value kept with its record."},
    {{mkTreeNode}, "GetProperties", "Gives the node's text, image, selection and the value kept with its record."},
    {{mkTreeNode}, "GetLevel", "Gives the node's depth: 0 at the top level."},
    {{mkTreeNode}, "GetChildCount", "Gives the number of the node's direct children."},
    {{mkTreeNode}, "GetChildNode", "Gives the direct child at ChildIndex (from 0); nil outside the children."},
    {{mkTreeNode}, "GetAbsoluteIndex", "Gives the node's position counted over every level from 0."},
    {{mkTreeNode}, "Expand", "Shows the node's children."},
    {{mkTreeNode}, "Collapse", "Hides the node's children."},
    {{mkTreeNode}, "MakeVisible", "Expands the nodes above it and scrolls the view until the node can be seen."},
    {{mkTreeNode}, "Delete", "Deletes the node with its children and their records."},

    // variable list
    {{otVariableList}, "Read", "Copies the value at Index (from 0) into the variable."},
    {{otVariableList}, "Write", "Stores the variable's value at Index (from 0)."},
    {{otVariableList}, "Add", "Adds the variable's value at the end and gives its index."},
    {{otVariableList}, "Delete", "Removes the value at Index."},
    {{otVariableList}, "Clear", "Removes every value."},
    {{otVariableList}, "GetCount", "Gives the number of values."},
    {{otVariableList}, "AddSubList", "Adds a sub-list and gives it; its methods are this kind's."},
    {{otVariableList}, "DeleteSubList", "Removes the sub-list at the index."},
    {{otVariableList}, "ClearSubLists", "Removes every sub-list."},
    {{otVariableList}, "GetSubList", "Gives the sub-list at the index."},
    {{otVariableList}, "GetSubCount", "Gives the number of sub-lists."},
    {{otVariableList}, "SaveToFile", "Writes the values and sub-lists to the file; a failure is an error."},
    {{otVariableList}, "LoadFromFile",
     "Reads the values and sub-lists from a file SaveToFile wrote; a missing or damaged file is an error and "
     "leaves the list as it was."},

    // tables and queries
    {{otDBQuery, otDBTable}, "SetValue",
     "Writes the variable's value into the field of the current record, as the variable's type. Put the record "
     "into edit or insert state first and post it afterwards."},
    {{otDBQuery, otDBTable}, "GetValue",
     "Gives the value of the field of the current record, as the variable's type."},
    {{otDBQuery, otDBTable}, "SetFieldValue",
     "Writes the first of the values given (text, integer, float, date-time, Boolean) into the field of the "
     "current record."},
    {{otDBQuery, otDBTable}, "GetFieldValue",
     "Gives the value of the field of the current record into each variable given, as text, integer, float, "
     "date-time or Boolean."},
    {{otDBQuery, otDBTable}, "GetActive", "Tells whether the table or query is open."},
    {{otDBQuery, otDBTable}, "GetRecordCount", "Gives the number of records."},
    {{otDBQuery, otDBTable}, "GetState",
     "Gives the state as a number: 0 closed, 1 browsing, 2 editing, 3 inserting."},
    {{otDBQuery, otDBTable}, "Locate",
     "Makes the first record whose key field holds the value the current one, optionally without regard to "
     "case or with a field that only begins with the value."},
    {{otDBTable}, "SetFilter",
     "Shows only the records the filter lets through, as Price > 10 and Name like 'A*'; an empty filter shows "
     "every record."},
    {{otDBQuery}, "SetSQL",
     "Replaces the query's SQL statement; it takes effect at the next Open or ExecuteSQL."},
    {{otDBQuery, otDBTable}, "LoadBlobFromFile",
     "Loads the file's bytes into a blob field (a picture, say) of the record being edited or inserted."},
    {{otDBQuery, otDBTable}, "SaveBlobToFile", "Writes the bytes of a blob field of the current record to the file."},
    {{otDBQuery, otDBTable}, "Open", "Opens the table or query: its records are read and shown."},
    {{otDBQuery, otDBTable}, "Close", "Closes the table or query."},
    {{otDBQuery, otDBTable}, "First", "Makes the first record the current one."},
    {{otDBQuery, otDBTable}, "Last", "Makes the last record the current one."},
    {{otDBQuery, otDBTable}, "Prior", "Moves to the record before the current one."},
    {{otDBQuery, otDBTable}, "Next", "Moves to the record after the current one."},
    {{otDBQuery, otDBTable}, "Edit", "Puts the current record into edit state."},
    {{otDBQuery, otDBTable}, "Append", "Adds an empty record at the end, in insert state."},
    {{otDBQuery, otDBTable}, "Insert", "Adds an empty record before the current one, in insert state."},
    {{otDBQuery, otDBTable}, "Delete", "Deletes the current record at once."},
    {{otDBQuery, otDBTable}, "Post", "Writes the record being edited or inserted into the database."},
    {{otDBQuery, otDBTable}, "Cancel", "Drops the changes of the record being edited or inserted."},
    {{otDBQuery, otDBTable}, "Refresh", "Reads the records again from the database."},
    {{otDBQuery}, "ExecuteSQL", "Runs the query's statement (an INSERT, UPDATE or DELETE, say) with its parameters bound."},

    // grid and data-aware objects
    {{otDBGrid}, "NextPage", "Shows the next page of rows of the web grid."},
    {{otDBGrid}, "PriorPage", "Shows the previous page of rows of the web grid."},
    {{otDBImage}, "PasteFromClipboard", "Puts the picture on the clipboard into the picture field."},

    // chart
    {{otDBChart}, "AddValue",
     "Adds a point to the series with that title: its X and Y values, a label and a colour; "
     "ResultValueIndex receives the new point's index."},
    {{otDBChart}, "DeleteValue", "Deletes the point at ValueIndex (counted from 0) of the series."},
    {{otDBChart}, "ClearValue", "Removes every point of the series."},
    {{otDBChart}, "SetValue", "Changes the X value, the Y value or both of the point at ValueIndex of the series."},

    // reports
    {{otReport}, "Preview", "Shows the report in the report preview window."},
    {{otReport}, "Print", "Prints the report on the current printer."},
    {{otReport}, "PrinterSetup", "Shows the printer dialog for the report."},
    {{otReport}, "ExportPDFFile", "Writes the report to the named PDF file."},
    {{otReport}, "ExportRichTextFile", "Writes the report to the named rich text file."},
    {{otReport}, "ExportExcelFile", "Writes the report to the named spreadsheet file (.xls)."},
    {{otReport}, "ExportTextFile", "Writes the report to the named plain text file."},
    {{otRepLabel}, "SetCaption", "Sets the text the report label prints."},
    {{otRepMemo}, "SetText", "Sets the lines the report memo prints."},

    // media objects
    {{otPDFReader}, "LoadFile", "Shows the named PDF file."},
    {{otFlashPlayer, otMediaPlayer}, "SetFileName", "Sets the file to play."},
    {{otFlashPlayer}, "GetFileName", "Gives the file set to play."},
    {{otFlashPlayer, otMediaPlayer}, "Play", "Starts playing."},
    {{otFlashPlayer, otMediaPlayer}, "Stop", "Stops playing."},
    {{otFlashPlayer}, "Back", "Steps one frame back."},
    {{otFlashPlayer}, "Forward", "Steps one frame forward."},
    {{otFlashPlayer}, "Rewind", "Goes back to the first frame."},
    {{otMediaPlayer}, "Pause", "Pauses playing."},
    {{otMediaPlayer}, "Close", "Closes the file."},
    {{otWebBrowser}, "Navigate", "Shows the web page at the address (or the file, relative to the program's folder)."},
    {{otWebBrowser}, "GoBack", "Goes back to the page shown before."},
    {{otWebBrowser}, "GoForward", "Goes forward again after GoBack."},
    {{otWebBrowser}, "Refresh", "Loads the page again."},
    {{otWebBrowser}, "Stop", "Stops loading the page."},

    // fading objects
    {{FADING}, "SetAlpha",
     "Sets how opaque the object is, from 0 (invisible) to 100; with fading on it fades to it."},
    {{FADING}, "GetAlpha", "Gives how opaque the object is meant to be, from 0 to 100."},
    {{otText}, "GetText", "Gives the text, each line ended by a line break."},

    // slide show
    {{otSlideShow}, "Play", "Starts showing the pictures one after the other."},
    {{otSlideShow}, "Stop", "Stops at the picture shown."},
    {{otSlideShow}, "First", "Shows the first picture."},
    {{otSlideShow}, "Last", "Shows the last picture."},
    {{otSlideShow}, "Prior", "Shows the picture before."},
    {{otSlideShow}, "Next", "Shows the next picture."},
    {{otSlideShow}, "GetFolder", "Gives the folder whose pictures are shown."},
    {{otSlideShow}, "SetFolder", "Shows the pictures of another folder."},
    {{otSlideShow}, "GetFileNames", "Gives the names of the pictures, one a line."},
    {{otSlideShow}, "GetCount", "Gives the number of pictures."},
    {{otSlideShow}, "GetIndex", "Gives the index of the picture shown; -1 when none."},
    {{otSlideShow}, "SetIndex", "Shows the picture at the index (from 0)."},
    {{otSlideShow}, "GetInterval", "Gives the time each picture is shown, in milliseconds."},
    {{otSlideShow}, "SetInterval", "Sets the time each picture is shown, in milliseconds."},
    {{otSlideShow}, "LoadImageFile", "Shows the named picture file."},

    // image
    {{otImage}, "SaveToFile", "Saves the picture to the file, in the picture's own format."},
    {{otImage}, "LoadFromFile", "Shows the picture of the file; an animated GIF plays."},
    {{otImage}, "CopyToClipboard", "Puts the picture on the clipboard."},

    // input and choice controls
    {{otCheckBox, otRadioButton}, "SetValue", "Checks (true) or unchecks (false) the object."},
    {{otCheckBox, otRadioButton}, "GetValue", "Tells whether the object is checked."},
    {{otListBox}, "GetText", "Gives the text of the selected item; empty when none is selected."},
    {{otComboBox}, "SetText",
     "Selects the first item with exactly that text (on the web, sets the box's text); nothing when none has "
     "it."},
    {{otComboBox}, "GetText", "Gives the text of the box: the selected item's text, empty when none."},
    {{otListBox, otComboBox}, "SetItemIndex", "Selects the item at ItemIndex (from 0); -1 selects none."},
    {{otListBox, otComboBox}, "GetItemIndex", "Gives the index of the selected item; -1 when none."},
    {{otMaskEdit}, "SetText", "Sets the text, laid into the edit's mask."},
    {{otSpinEdit}, "SetValue", "Sets the number, kept within the edit's bounds."},
    {{otSpinEdit}, "GetValue", "Gives the number."},
    {{otDateTimePicker}, "SetDateTime", "Sets the date and time shown."},
    {{otDateTimePicker}, "GetDateTime", "Gives the date and time shown."},

    // memo, rich text, label and button
    {{otMemo}, "GetLineCount", "Gives the number of lines."},
    {{otMemo}, "GetLine", "Gives the line at LineIndex (from 0)."},
    {{otMemo}, "AddLine", "Adds a line at the end."},
    {{otMemo}, "DeleteLine", "Deletes the line at LineIndex (from 0)."},
    {{otMemo}, "Clear", "Removes every line."},
    {{otMemo}, "SaveToFile", "Writes the lines to the named text file."},
    {{otMemo}, "LoadFromFile", "Replaces the lines by those of the named text file."},
    {{otRichText}, "SaveToFile", "Writes the content to the file as a rich text document (plain text with PlainText on)."},
    {{otRichText}, "LoadFromFile", "Loads a rich text document (plain text with PlainText on)."},
    {{otSimpleText, otStandardButton}, "SetProperties",
     "Sets the properties given, in the order of the rows (caption, font, colours, alignment, position and "
     "size...); an omitted argument keeps its property, a Disabled row stands for one the web has not."},
    {{otSimpleText, otStandardButton}, "GetProperties",
     "Gives the properties, in the order of the rows, into the variables given."},
    {{otStandardButton}, "Click", "Runs the button's OnClick actions, as a click on it would."},

    // range controls, calendar, colour box, timer and image list
    {{otMonthCalendar}, "SetDate", "Selects the date."},
    {{otMonthCalendar}, "GetDate", "Gives the selected date."},
    {{otColorBox}, "SetSelectedColor", "Selects the colour."},
    {{otColorBox}, "GetSelectedColor", "Gives the selected colour."},
    {{otTimer}, "SetEnabled", "Starts (true) or stops (false) the timer."},
    {{otTimer}, "GetEnabled", "Tells whether the timer runs."},
    {{otTimer}, "SetInterval", "Sets the time between two OnTimer events, in milliseconds."},
    {{otTimer}, "GetInterval", "Gives the time between two OnTimer events, in milliseconds."},
    {{otImageList}, "TrayIconSetVisible", "Shows or removes the program's icon in the desktop's notification area."},
    {{otImageList}, "TrayIconSetIconIndex", "Shows the list's picture at the index as the tray icon."},
    {{otImageList}, "TrayIconShowBalloonHint", "Shows the balloon message at the tray icon."},
    {{otImageList}, "TrayIconSetBalloonHint", "Sets the text of the balloon message."},
    {{otImageList}, "TrayIconSetBalloonTitle", "Sets the title of the balloon message."},
    {{otImageList}, "TrayIconSetAnimate", "Turns the tray icon's animation through the list's pictures on or off."},
    {{otImageList}, "TrayIconSetAnimateInterval", "Sets the time between two pictures of the animation, in milliseconds."},
};

#undef FADING
#undef ITEM_LISTS

// Arguments that must be variables but are read, or read and written back,
// and object rows that receive a result although they need not be variables.
const TRoleException kRoleExceptions[] = {
    {"AddValue", "XValue", TArgumentRole::Reads},
    {"AddValue", "YValue", TArgumentRole::Reads},
    {"SetValue", "XValue", TArgumentRole::Reads},
    {"SetValue", "YValue", TArgumentRole::Reads},
    {"SetValue", "Value", TArgumentRole::Reads},
    {"WriteValue", "Value", TArgumentRole::Reads},
    {"Write", "Variable", TArgumentRole::Reads},
    {"Add", "Variable", TArgumentRole::Reads},
    {"SetProperties", "Variable", TArgumentRole::Reads},
    {"SetProperties", "Font", TArgumentRole::Reads},
    {"Assign", "Source Font", TArgumentRole::Reads},
    {"AddNode", "ParentNode", TArgumentRole::Reads},
    {"ShowForm", "Instance", TArgumentRole::Receives},
    {"Part", "Arg1(String)", TArgumentRole::ReadsAndReceives},
    {"Delete", "Arg1(String)", TArgumentRole::ReadsAndReceives},
    {"LowerCase", "Arg1(String)", TArgumentRole::ReadsAndReceives},
    {"UpperCase", "Arg1(String)", TArgumentRole::ReadsAndReceives},
    {"Replace", "Arg1(String)", TArgumentRole::ReadsAndReceives},
    {"Trim", "Arg1(String)", TArgumentRole::ReadsAndReceives},
    {"SetRedGreenBlue", "Arg1(Color)", TArgumentRole::ReadsAndReceives},
    {"OpenDialog", "FileName", TArgumentRole::ReadsAndReceives},
    {"SaveDialog", "FileName", TArgumentRole::ReadsAndReceives},
    {"ColorDialog", "ColorVariable", TArgumentRole::ReadsAndReceives},
    {"SelectDir", "ResultDir", TArgumentRole::ReadsAndReceives},
    {"FontDialog", "Name", TArgumentRole::ReadsAndReceives},
    {"FontDialog", "Color", TArgumentRole::ReadsAndReceives},
    {"FontDialog", "Size", TArgumentRole::ReadsAndReceives},
    {"FontDialog", "Bold", TArgumentRole::ReadsAndReceives},
    {"FontDialog", "Italic", TArgumentRole::ReadsAndReceives},
    {"FontDialog", "Underline", TArgumentRole::ReadsAndReceives},
    {"FontDialog", "StrikeOut", TArgumentRole::ReadsAndReceives},
    {"EncodeDateTime", "DateTime", TArgumentRole::ReadsAndReceives},
    {"IniFileRead", "Arg4(AsString)", TArgumentRole::ReadsAndReceives},
    {"IniFileRead", "Arg5(AsInteger)", TArgumentRole::ReadsAndReceives},
    {"IniFileRead", "Arg6(AsFloat)", TArgumentRole::ReadsAndReceives},
    {"IniFileRead", "Arg7(AsBoolean)", TArgumentRole::ReadsAndReceives},
    {"IniFileRead", "Arg8(AsColor)", TArgumentRole::ReadsAndReceives},
    {"IniFileRead", "Arg9(AsDateTime)", TArgumentRole::ReadsAndReceives},
};

// Tells whether argument row 0 of a kind's methods is the object the method acts on. The seven
// kinds named in the cases always have such a row. Any other kind has one only when its value is
// zero or more. For a negative kind outside the list this returns false, and ArgumentRole then
// treats its row 0 like any other argument.
bool HasReceiver(int32_t kind) {
    switch (kind) {
    // These kinds return true whatever their numeric value, which the default's sign test alone
    // would not guarantee. That is why they are listed ahead of it.
    case mkForm: case mkFont: case mkMenuItem: case mkStatusBarPanel: case mkStrings: case mkListItem:
    case mkTreeNode: return true;
    // For every kind not listed, only the sign decides: a kind of 0 or 7 gives true, a kind of -1
    // gives false.
    default: return kind >= 0;
    }
}
} // namespace

// Gives the reference text for a method as one kind offers it. It prefers, in order: the first
// entry naming both this method and this kind, then the first empty-Kinds entry with this method
// name, then an empty QString. Trace: (otTimer, "SetEnabled") passes the shared SetEnabled, keeps
// it, then returns the timer's own "Starts (true)..." text. (otLabel, "SetEnabled") finds no
// specific entry and returns the shared text. (otDBTable, "SetSQL") finds only an otDBQuery entry
// and no shared one, so it returns empty.
QString MethodDescription(int32_t kind, const QString& method) {
    // Holds the first shared text met during the scan. It is kept aside rather than returned at
    // once because a kind-specific entry further down must still be able to win.
    const char* shared = nullptr;
    for (const TMethodText& t : kMethodTexts) {
        // Entries for other methods are skipped before their kinds are looked at. Comparing with
        // QLatin1String matches the literal exactly, case included, without building a temporary
        // QString per entry.
        if (method != QLatin1String(t.Method)) continue;
        if (t.Kinds.size() == 0) {
            // Only the first shared entry for a name is remembered. A later empty-Kinds entry with
            // the same name can never be shown.
            if (!shared) shared = t.Text;
            // An empty list has no kinds to compare, so the kind loop below is skipped for shared
            // entries.
            continue;
        }
        // Returns at the first listed kind equal to the caller's, which ends the whole scan. Any
        // shared text kept so far is dropped, and later entries for the same name are never read.
        for (const int32_t k : t.Kinds)
            if (k == kind) return QString::fromUtf8(t.Text);
    }
    // Reached only when no specific entry matched the kind. An unknown method name, or a method
    // that exists only for other kinds, gives a default-constructed QString, which is both null
    // and empty.
    return shared ? QString::fromUtf8(shared) : QString();
}

// Decides the role shown for one argument row of a method. It applies four tests in fixed order:
// receiver row, disabled row, listed exception, variable flag. The order matters. Row 0 of a
// receiver kind is always Receiver, even when disabled or named in the exceptions. A disabled row
// is always Unused, even when an exception names it. The kind is used only for the receiver test;
// the later tests look at the method and row name alone.
TArgumentRole ArgumentRole(int32_t kind, const QString& method, int row, const TSignatureRow& signature) {
    // Only row 0 can be the receiver, and only for kinds HasReceiver accepts. Example: (mkFont,
    // "Assign", 0, ...) gives Receiver. Row 1, "Source Font", goes on to the exception table and
    // becomes Reads.
    if (row == 0 && HasReceiver(kind)) return TArgumentRole::Receiver;
    // A disabled row keeps the place of the arguments after it but carries no value, so it is
    // reported as Unused before its name is looked up.
    if (signature.Disabled) return TArgumentRole::Unused;
    // Exceptions are matched on method name and argument name only, never on kind. So
    // "SetValue"/"Value" applies to every kind whose SetValue has a row named Value. The first
    // matching pair decides; the table holds each pair once, so its order does not change the
    // result. Example: a variable row "XValue" of "AddValue" gives Reads, where its flag alone
    // would have given Receives.
    for (const TRoleException& e : kRoleExceptions)
        if (method == QLatin1String(e.Method) && signature.Name == QLatin1String(e.Argument)) return e.Role;
    // The role the flags give: a row flagged as a variable receives a result, and any other row is
    // a value that is read. The exception table exists to override exactly this fallback, e.g.
    // "Arg5(AsInteger)" of "IniFileRead" gives ReadsAndReceives.
    return signature.IsVariable() ? TArgumentRole::Receives : TArgumentRole::Reads;
}

// Turns a role into the phrase the reference prints for an argument. Each of the five roles has
// its own text, worded to follow an argument's name.
QString ArgumentRoleText(TArgumentRole role) {
    switch (role) {
    case TArgumentRole::Receiver: return QStringLiteral("the object the method acts on");
    case TArgumentRole::Reads: return QStringLiteral("a value it reads");
    case TArgumentRole::Receives: return QStringLiteral("a variable that receives a result");
    case TArgumentRole::ReadsAndReceives:
        return QStringLiteral("a variable whose value it reads and that receives the result");
    // Explains why a disabled row still appears in a call: it only holds the position so that
    // later arguments keep theirs.
    case TArgumentRole::Unused: return QStringLiteral("not used here; keeps the place of the later arguments");
    }
    // Reached only for a value outside the five named roles, and it gives an empty QString.
    // Without it such a value would run off the end of a function that returns a value, which C++
    // leaves undefined.
    return {};
}

// Returns a fresh copy of the whole exception table, in table order, on every call. Changing the
// returned vector does not change what ArgumentRole looks up.
std::vector<TRoleException> ArgumentRoleExceptions() {
    // Builds the vector from the array's begin and end, so it always holds every entry, however
    // many the table gets.
    return {std::begin(kRoleExceptions), std::end(kRoleExceptions)};
}
