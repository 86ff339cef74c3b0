// Type detection by content: LibreOffice asks it about a document whose
// name ends in .xyw (or in nothing, or in anything no other type claims),
// and it answers with the XyWrite type when the reader's content check
// finds XyWrite's embedded commands (Good or Excellent), so a document
// named .txt or .doc is recognised by what it holds, and a plain text file
// is left to LibreOffice's text filter.
#pragma once

#include <com/sun/star/document/XExtendedFilterDetection.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <cppuhelper/implbase2.hxx>
#include <rtl/ustring.hxx>

namespace xyw::office {

using rtl::OUString;

class Detection final : public cppu::WeakImplHelper2<css::document::XExtendedFilterDetection,
                                                     css::lang::XServiceInfo> {
public:
  static OUString implementationName();
  static css::uno::Sequence<OUString> serviceNames();

  // The type's name, also set as the descriptor's TypeName; "" when the
  // stream holds no XyWrite document.
  OUString SAL_CALL detect(css::uno::Sequence<css::beans::PropertyValue> &descriptor) override;

  OUString SAL_CALL getImplementationName() override;
  sal_Bool SAL_CALL supportsService(const OUString &name) override;
  css::uno::Sequence<OUString> SAL_CALL getSupportedServiceNames() override;
};

} // namespace xyw::office
