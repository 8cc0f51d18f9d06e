#include "model/kinds/choice.h"

QString SelectedItemValue(const QStringList& items, const QStringList& values, int index) {
    if (index < 0 || index >= items.size()) return {};
    return index < values.size() ? values[index] : items[index];
}
