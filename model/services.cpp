/*
 * Holds one replaceable implementation per service interface. Each one is created as the
 * interface's do-nothing default on first use.
 */
#include "model/services.h"

#include "model/globals.h"

namespace {
template <typename I> std::unique_ptr<I>& slot() {
    static std::unique_ptr<I> s = std::make_unique<I>();
    return s;
}
template <typename I> void install(std::unique_ptr<I> p) {
    // Installing destroys the previous implementation, so a reference taken from an accessor
    // before this must not be used afterwards. A null argument puts a fresh default back.
    slot<I>() = p ? std::move(p) : std::make_unique<I>();
}
} // namespace

void IDesignerServices::SetProjectChanged(bool value) {
    ProjectChanged = value;
    if (value) IsFreshProject = false;
}

IDesignerServices& DesignerServices() { return *slot<IDesignerServices>(); }
IPropertyDialogs& PropertyDialogs() { return *slot<IPropertyDialogs>(); }
IWebRuntime& WebRuntime() { return *slot<IWebRuntime>(); }
void SetDesignerServices(std::unique_ptr<IDesignerServices> s) { install(std::move(s)); }
void SetPropertyDialogs(std::unique_ptr<IPropertyDialogs> d) { install(std::move(d)); }
void SetWebRuntime(std::unique_ptr<IWebRuntime> r) { install(std::move(r)); }
