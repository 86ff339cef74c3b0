/*
 * Decides from a document's bytes whether it is XyWrite's: the stream is taken out of the media
 * descriptor, wrapped for the reader's content check, and the verdict goes back both as the return
 * value and inside the descriptor. A missing stream, a stream error or too low a confidence all
 * give the empty string and leave the descriptor unchanged.
 */
#include "detection.h"

#include <com/sun/star/io/XInputStream.hpp>
#include <cppuhelper/supportsservice.hxx>

#include "descriptor.h"
#include "names.h"
#include "parse.h"
#include "uno_source.h"

namespace xyw::office {

OUString Detection::implementationName() { return kDetectionImplementation; }

css::uno::Sequence<OUString> Detection::serviceNames() {
  const OUString name("com.sun.star.document.ExtendedTypeDetection");
  return css::uno::Sequence<OUString>(&name, 1);
}

OUString Detection::detect(css::uno::Sequence<css::beans::PropertyValue> &descriptor) {
  css::uno::Reference<css::io::XInputStream> input;
  if (!descriptorValue(descriptor, "InputStream", input) || !input.is())
    return OUString();
  bool found = false;
  {
    UnoSource source(input);
    if (!source.streamError().empty())
      return OUString();
    const revenge::Detection d = revenge::detect(source);
    source.rewind();
    // The error is asked for again because the check and the rewind have used the stream since the
    // first test. The comparison relies on the order of the Confidence enumerators: Weak sorts
    // below Good, so plain text is refused.
    found = source.streamError().empty() && d.confidence >= revenge::Confidence::Good;
  }
  if (!found)
    return OUString();
  const OUString type = OUString::createFromAscii(kTypeName);
  sal_Int32 at = 0;
  while (at < descriptor.getLength() && !descriptor[at].Name.equalsAscii("TypeName"))
    ++at;
  // An existing TypeName is overwritten, never doubled. With three other entries the search stops
  // at 3, the sequence grows to four and entry 3 gets the name.
  if (at == descriptor.getLength()) {
    descriptor.realloc(at + 1);
    descriptor.getArray()[at].Name = "TypeName";
  }
  descriptor.getArray()[at].Value <<= type;
  return type;
}

OUString Detection::getImplementationName() { return implementationName(); }

sal_Bool Detection::supportsService(const OUString &name) {
  return cppu::supportsService(this, name);
}

css::uno::Sequence<OUString> Detection::getSupportedServiceNames() { return serviceNames(); }

} // namespace xyw::office
