#pragma once
// The object property commands (set enabled, font, colour, text, picture):
// which kinds each one changes, and the stored field it changes in a kind's
// block. The desktop and the web executors both ask here, so a kind acts
// alike in both.

#include "model/types.h"
#include "platform/colors.h"

#include <QtCore/QString>

class TKindBlock;
struct TFont;

// True when the command changes an object of that kind. Commands other than
// the property commands give false.
bool PropertyCommandActsOn(TCommandType command, TObjectType kind);

// The stored font, colour and text (caption or lines) of a kind's block that
// the font, colour and text commands change; null where the block has none.
TFont* BlockFontOf(TKindBlock& block);
TColor* BlockColorOf(TKindBlock& block);
QString* BlockTextOf(TKindBlock& block);
