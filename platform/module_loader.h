#pragma once
// Parts of the program that need a large library (the web engine, the PDF
// renderer, the media framework, the HTTP server, print support) live in
// modules of their own, loaded the first time they are needed: linking those
// libraries into the program would make every start-up pay for loading them
// (several times a plain Qt program's start-up for the web engine alone).
//
// The build puts every such module into the program's own file, one ELF
// section each (".quell_module." and the module's file name), so that a
// built application, a copy of the program, carries them wherever it is
// copied. A carried module is loaded from memory (an anonymous file holding
// its bytes). Each module holds the mark of the build that made it (section
// ".quell_build"); one with another mark than the program's is refused.

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <memory>

inline constexpr char kCarriedModuleSectionPrefix[] = ".quell_module.";
inline constexpr char kModuleBuildMarkSection[] = ".quell_build";

// The mark of the build that made this program: its version and a token of
// the build folder, so that a module of another build never matches.
QByteArray ProgramBuildMark();

// The module's entry point named symbol, or null with the reason in error.
// The module is looked for carried in the running program's file, then
// beside the program (the designer's own module stays there), then in the
// folders AddModuleFolder named. A loaded module stays loaded until the
// process ends.
void* ResolveModuleSymbol(const char* moduleFile, const char* symbol, QString* error);

// One more folder to look for modules in, after the program's own: for
// programs that carry none (the test programs find the build's modules so).
void AddModuleFolder(const QString& folder);

// A new T from the module's entry point symbol, called with args (the entry
// point's signature is T* (Args...)); null, with the reason in error, when
// the module cannot be loaded.
template <typename T, typename... Args>
std::unique_ptr<T> CreateFromModule(const char* moduleFile, const char* symbol, QString* error, Args... args) {
    using Create = T* (*)(Args...);
    const auto create = reinterpret_cast<Create>(ResolveModuleSymbol(moduleFile, symbol, error));
    return std::unique_ptr<T>(create ? create(args...) : nullptr);
}
