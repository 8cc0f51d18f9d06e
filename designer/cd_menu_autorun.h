#pragma once
// autorun.inf of a CD-menu project's folder: the file that names the program
// a disc starts, the disc's icon ("autorun.ico") and its label. Written with
// CR LF line ends in UTF-8. The program's file name is written exactly as
// the build names it: discs with Rock Ridge names are case-sensitive.

#include <QtCore/QString>

inline constexpr char kAutorunInfName[] = "autorun.inf";
inline constexpr char kAutorunIconName[] = "autorun.ico";

// The text of a new autorun.inf: "[autorun]", "open=<exeName>.exe",
// "icon=autorun.ico", "label=<label>", each line ended by CR LF.
QString BuildCDInfText(const QString& exeName, const QString& label);

// Writes folder/autorun.inf as a whole new file; false when it cannot be written.
bool WriteNewAutorunInf(const QString& folder, const QString& exeName, const QString& label);

// Sets "open", "icon" and "label" in section "autorun" of folder/autorun.inf,
// keeping every other line, key and section of an existing file in its place.
bool UpdateAutorunInf(const QString& folder, const QString& openFile, const QString& label);

// The "label" key of section "autorun" of folder/autorun.inf; "CDROM" when
// the file or the key is missing.
QString ReadAutorunLabel(const QString& folder);

// '' when label can name a disc: at most 16 characters (the longest Joliet
// volume name), each an upper- or lower-case ASCII letter, digit, "_", "-"
// or a blank. Otherwise the message that says why.
QString CheckVolumeLabel(const QString& label);
