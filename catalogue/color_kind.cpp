/*
 * Splits a colour held in slot 0 into red, green and blue integers in slots 1 to 3, or rebuilds it
 * from them, in both cases with red as the lowest byte.
 */
#include "catalogue/color_kind.h"

#include "catalogue/arguments.h"
#include "catalogue/method_rows.h"

#include <array>

namespace {
const std::array<TMethodRows, 2> kMethods = {{
    {"SetRedGreenBlue",
     {"vcor:~~Arg1(Color)", "io:~~Arg2(RedValueInteger(0-255))", "io:~~Arg3(GreenValueInteger(0-255))",
      "io:~~Arg4(BlueValueInteger(0-255))"}},
    {"GetRedGreenBlue",
     {"cor:~~Arg1(Color)", "vio:~~Arg2(RedValueInteger(0-255))", "vio:~~Arg3(GreenValueInteger(0-255))",
      "vio:~~Arg4(BlueValueInteger(0-255))"}},
}};
} // namespace

void ColorGetMethodNames(QStringList& list, bool) {
    AppendMethodNames(list, kMethods);
}

void ColorGetMethodArguments(QStringList& rows, const QString& methodName, bool) {
    const TMethodRows* method = FindMethodRows(kMethods, methodName);
    if (!method) return;
    AppendMethodRows(rows, *method);
}

void ColorExecuteMethod(const QString& methodName, TMethodArgs& args, int count, bool) {
    TVariable* slot0 = MethodSlot(args, count, 0);
    TColor color = 0;
    if (methodName == u"SetRedGreenBlue") {
        if (!GetColorArgument(slot0, color)) return;
        // bytes red, green, blue from low to high; the top byte is dropped
        uint32_t parts[3] = {static_cast<uint32_t>(color) & 0xFF, (static_cast<uint32_t>(color) >> 8) & 0xFF,
                             (static_cast<uint32_t>(color) >> 16) & 0xFF};
        for (int k = 0; k < 3; ++k) {
            int32_t value = 0;
            // Only readable parts replace the colour's own; each is masked to one byte, so 300
            // becomes 44 and -1 becomes 255.
            if (GetIntegerArgument(MethodSlot(args, count, k + 1), value)) parts[k] = static_cast<uint32_t>(value) & 0xFF;
        }
        // The rebuilt colour is written back into the receiver variable in slot 0.
        SetColorResult(slot0, static_cast<TColor>(parts[0] | parts[1] << 8 | parts[2] << 16));
    } else if (methodName == u"GetRedGreenBlue") {
        if (!GetColorArgument(slot0, color)) return;
        // For colour 0x00336699 this writes red 153, green 102 and blue 51 into slots 1 to 3.
        for (int k = 0; k < 3; ++k)
            SetIntegerResult(MethodSlot(args, count, k + 1), static_cast<int32_t>((static_cast<uint32_t>(color) >> (8 * k)) & 0xFF));
    }
}
