// The import filter: a XyWrite document read through the librevenge
// interface into libodfgen's text generator, whose flat ODF Writer's own
// ODF import parses (flat_odf.h), so that the document opens as a Writer
// document of its own with its page styles, paragraphs, tabs, tables,
// columns, notes, headers, footers and the graphics found beside it.
//
// A document that cannot be read to its end, for a fault of its own or of
// its stream, opens as far as it was read, with a bold paragraph at the
// cut that says where and why; one of which nothing could be read opens as
// that paragraph alone. Only when memory runs out or the filter's options
// are wrong (or Writer's import fails) does the load fail, with
// LibreOffice's own error and a line on standard error that says why.
#pragma once

#include <atomic>

#include <com/sun/star/document/XFilter.hpp>
#include <com/sun/star/document/XImporter.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/lang/XInitialization.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>
#include <cppuhelper/implbase4.hxx>
#include <rtl/ustring.hxx>

namespace xyw::office {

using rtl::OUString;

class ImportFilter final
    : public cppu::WeakImplHelper4<css::document::XFilter, css::document::XImporter,
                                   css::lang::XInitialization, css::lang::XServiceInfo> {
public:
  explicit ImportFilter(const css::uno::Reference<css::uno::XComponentContext> &context);

  static OUString implementationName();
  static css::uno::Sequence<OUString> serviceNames();

  // XFilter
  sal_Bool SAL_CALL
  filter(const css::uno::Sequence<css::beans::PropertyValue> &descriptor) override;
  void SAL_CALL cancel() override;
  // XImporter
  void SAL_CALL setTargetDocument(const css::uno::Reference<css::lang::XComponent> &doc) override;
  // XInitialization: the filter's configuration, which it does not need.
  void SAL_CALL initialize(const css::uno::Sequence<css::uno::Any> &) override {}
  // XServiceInfo
  OUString SAL_CALL getImplementationName() override;
  sal_Bool SAL_CALL supportsService(const OUString &name) override;
  css::uno::Sequence<OUString> SAL_CALL getSupportedServiceNames() override;

private:
  css::uno::Reference<css::uno::XComponentContext> context_;
  css::uno::Reference<css::lang::XComponent> target_;
  std::atomic<bool> cancelled_{false};
};

} // namespace xyw::office
