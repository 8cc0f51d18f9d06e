#pragma once
// Parts of the program that need a large library (the web engine, the PDF
// renderer, the media framework, the HTTP server, print support) live in
// modules of their own, loaded the first time they are needed: linking those
// libraries into the program would make every start-up pay for loading them
// (several times a plain Qt program's start-up for the web engine alone).

#include <QtCore/QString>

#include <memory>

// The module's entry point named symbol, or null with the reason in error.
// A module is looked for beside the running program first (a built player
// copied with its modules), then in the folder the modules were built into.
// A loaded module stays loaded until the process ends.
void* ResolveModuleSymbol(const char* moduleFile, const char* symbol, QString* error);

// A new T from the module's entry point symbol, called with args (the entry
// point's signature is T* (Args...)); null, with the reason in error, when
// the module cannot be loaded.
template <typename T, typename... Args>
std::unique_ptr<T> CreateFromModule(const char* moduleFile, const char* symbol, QString* error, Args... args) {
    using Create = T* (*)(Args...);
    const auto create = reinterpret_cast<Create>(ResolveModuleSymbol(moduleFile, symbol, error));
    return std::unique_ptr<T>(create ? create(args...) : nullptr);
}
