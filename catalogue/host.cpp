/*
 * Keeps the single installed catalogue host in a function-local static slot, which starts with a
 * default host, and reads the live receiver from a slot's pointer value.
 */
#include "catalogue/host.h"

namespace {
std::unique_ptr<ICatalogueHost>& HostSlot() {
    static std::unique_ptr<ICatalogueHost> host = std::make_unique<ICatalogueHost>();
    return host;
}
} // namespace

ICatalogueHost& CatalogueHost() { return *HostSlot(); }

void SetCatalogueHost(std::unique_ptr<ICatalogueHost> host) {
    // A null host puts a fresh default back, so the slot is never empty and CatalogueHost can
    // always dereference it.
    HostSlot() = host ? std::move(host) : std::make_unique<ICatalogueHost>();
}

bool IsPointerValueSet(const TPointerValue& value) {
    if (const auto* variable = std::get_if<std::weak_ptr<TVariable>>(&value)) return !variable->expired();
    if (const auto* object = std::get_if<QPointer<QObject>>(&value)) return !object->isNull();
    return false;
}

QObject* ReceiverObject(const TVariable* slot) {
    if (!slot) return nullptr;
    const auto* object = std::get_if<QPointer<QObject>>(&slot->PointerValue);
    return object ? object->data() : nullptr;
}
