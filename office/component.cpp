// The component library's entry points: LibreOffice's service manager
// asks component_getFactory for the factory of each implementation that
// xywreader.components names.
#include <cppu/macros.hxx>
#include <cppuhelper/factory.hxx>
#include <cppuhelper/implementationentry.hxx>
#include <uno/environment.h>
#include <uno/lbnames.h>

#include "detection.h"
#include "import_filter.h"

namespace {

using css::uno::Reference;
using css::uno::XComponentContext;
using css::uno::XInterface;

Reference<XInterface> SAL_CALL createFilter(const Reference<XComponentContext> &context) {
  return static_cast<cppu::OWeakObject *>(new xyw::office::ImportFilter(context));
}

Reference<XInterface> SAL_CALL createDetection(const Reference<XComponentContext> &) {
  // The new object starts with a reference count of zero, and the returned Reference takes the
  // first hold on it. The cast picks OWeakObject as the one path to XInterface, which Detection
  // also inherits through both of its UNO interfaces; a direct conversion would be ambiguous.
  return static_cast<cppu::OWeakObject *>(new xyw::office::Detection);
}

// The factory helper walks the rows until it meets a null create function, so the row of nulls
// must stay last.
const cppu::ImplementationEntry kEntries[] = {
    {createFilter, xyw::office::ImportFilter::implementationName,
     xyw::office::ImportFilter::serviceNames, cppu::createSingleComponentFactory, nullptr, 0},
    {createDetection, xyw::office::Detection::implementationName,
     xyw::office::Detection::serviceNames, cppu::createSingleComponentFactory, nullptr, 0},
    {nullptr, nullptr, nullptr, nullptr, nullptr, 0}};

} // namespace

extern "C" {

SAL_DLLPUBLIC_EXPORT void SAL_CALL
component_getImplementationEnvironment(const char **environmentTypeName, uno_Environment **) {
  *environmentTypeName = CPPU_CURRENT_LANGUAGE_BINDING_NAME;
}

SAL_DLLPUBLIC_EXPORT void *SAL_CALL component_getFactory(const char *implementationName,
                                                         void *serviceManager, void *registryKey) {
  // Compares the requested name with what each row's name function returns. The factory comes back
  // already acquired, for the caller to release; null means that no row matched.
  return cppu::component_getFactoryHelper(implementationName, serviceManager, registryKey,
                                          kEntries);
}

} // extern "C"
