// The media descriptor: the named values LibreOffice hands a detector and
// a filter (the input stream, the document's URL, the filter's options, a
// status indicator, ...).
#pragma once

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/uno/Sequence.hxx>
#include <rtl/ustring.hxx>

namespace xyw::office {

using rtl::OUString;

// The value named `name`, when the descriptor holds one of type T.
template <typename T>
bool descriptorValue(const css::uno::Sequence<css::beans::PropertyValue> &descriptor,
                     const char *name, T &value) {
  for (const css::beans::PropertyValue &p : descriptor)
    if (p.Name.equalsAscii(name))
      return p.Value >>= value;
  return false;
}

} // namespace xyw::office
