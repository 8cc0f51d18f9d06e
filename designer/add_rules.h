#pragma once
// Which objects may hold which: the container kinds, and the refusals of an
// add whose container cannot hold the new kind (the box's caption and text).

#include "model/types.h"

#include <QtCore/QString>
#include <optional>

// Kinds that hold other objects placed into them (the page root is a panel).
bool IsContainerKind(TObjectType kind);

struct TAddRefusal {
    QString Caption;
    QString Text;
};

// Why an object of kind cannot go into a container of parentKind; none when
// it can.
std::optional<TAddRefusal> AddObjectRefusal(TObjectType kind, TObjectType parentKind);
