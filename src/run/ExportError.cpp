#include "run/ExportError.h"

#include "catalogue/CatalogueCredentials.h"

#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

QString failureClassName(const std::exception& e) {
    if (auto* own = dynamic_cast<const ExportError*>(&e))
        return own->className();
    // Any other failure is named by its C++ type (CatalogueError, std::bad_alloc ...).
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status);
    const QString text = QString::fromLatin1(status == 0 && name ? name : typeid(e).name());
    std::free(name);
    return text;
}

// Driver texts may quote the connection string; the log never shows a password.
QString failureMessage(const std::exception& e) {
    const QString text = dynamic_cast<const ExportError*>(&e) ? static_cast<const ExportError&>(e).message()
                                                              : QString::fromUtf8(e.what());
    return CatalogueCredentials::masked(text);
}

QString failureLine(const std::exception& e) {
    return failureClassName(e) + QStringLiteral(" : ") + failureMessage(e);
}
