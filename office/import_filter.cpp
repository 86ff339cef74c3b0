#include "import_filter.h"

#include <cstdio>
#include <exception>
#include <string>

#include <com/sun/star/io/XInputStream.hpp>
#include <com/sun/star/lang/XMultiComponentFactory.hpp>
#include <com/sun/star/task/XStatusIndicator.hpp>
#include <com/sun/star/xml/sax/InputSource.hpp>
#include <com/sun/star/xml/sax/XFastParser.hpp>
#include <cppuhelper/supportsservice.hxx>
#include <libodfgen/libodfgen.hxx>
#include <osl/file.hxx>
#include <osl/thread.h>

#include "descriptor.h"
#include "filter_options.h"
#include "flat_odf.h"
#include "graphic_loader.h"
#include "names.h"
#include "parse.h"
#include "uno_source.h"

namespace xyw::office {

namespace {

using css::uno::Reference;

std::string utf8(const OUString &s) {
  const rtl::OString bytes = rtl::OUStringToOString(s, RTL_TEXTENCODING_UTF8);
  return std::string(bytes.getStr(), static_cast<std::size_t>(bytes.getLength()));
}

// The document's path in the file system, for the graphics beside it;
// empty when it is not a local file.
std::string localPath(const OUString &url) {
  OUString path;
  if (url.isEmpty() || osl::FileBase::getSystemPathFromFileURL(url, path) != osl::FileBase::E_None)
    return {};
  const rtl::OString bytes = rtl::OUStringToOString(path, osl_getThreadTextEncoding());
  return std::string(bytes.getStr(), static_cast<std::size_t>(bytes.getLength()));
}

// What the filter could not do, or did only in part, for whoever started
// LibreOffice from a terminal (a load that fails shows only LibreOffice's
// own message).
void report(const OUString &url, const std::string &why) {
  const std::string where = url.isEmpty() ? "the document" : utf8(url);
  std::fprintf(stderr, "xywreader: %s: %s\n", where.c_str(), why.c_str());
}

// The reader's percentage as LibreOffice's progress bar, which ends when
// the filter does.
class Progress {
public:
  explicit Progress(Reference<css::task::XStatusIndicator> indicator)
      : indicator_(std::move(indicator)) {
    call([&] { indicator_->start("XyWrite", 100); });
  }
  ~Progress() {
    call([&] { indicator_->end(); });
  }
  Progress(const Progress &) = delete;
  Progress &operator=(const Progress &) = delete;

  // The reading is most of the work; building the document the rest.
  void reading(unsigned percent) {
    call([&] { indicator_->setValue(static_cast<sal_Int32>(percent * 9 / 10)); });
  }

private:
  template <typename Call> void call(Call c) {
    if (!indicator_.is())
      return;
    try {
      c();
    } catch (const css::uno::Exception &) {
      indicator_.clear(); // a progress bar that fails is not shown any more
    }
  }

  Reference<css::task::XStatusIndicator> indicator_;
};

} // namespace

ImportFilter::ImportFilter(const Reference<css::uno::XComponentContext> &context)
    : context_(context) {}

OUString ImportFilter::implementationName() { return kFilterImplementation; }

css::uno::Sequence<OUString> ImportFilter::serviceNames() {
  const OUString name("com.sun.star.document.ImportFilter");
  return css::uno::Sequence<OUString>(&name, 1);
}

sal_Bool ImportFilter::filter(const css::uno::Sequence<css::beans::PropertyValue> &descriptor) {
  OUString url;
  descriptorValue(descriptor, "URL", url);
  try {
    Reference<css::io::XInputStream> input;
    if (!descriptorValue(descriptor, "InputStream", input) || !input.is()) {
      report(url, "no input stream");
      return false;
    }
    if (!target_.is()) {
      report(url, "no document to import into");
      return false;
    }

    revenge::ParseOptions options;
    OUString filterOptions;
    if (descriptorValue(descriptor, "FilterOptions", filterOptions)) {
      std::string error;
      if (!readFilterOptions(utf8(filterOptions), options, error)) {
        report(url, error);
        return false;
      }
    }
    options.salvage = true;
    const std::string path = localPath(url);
    if (!path.empty())
      options.graphics = revenge::graphicsBeside(path, false);
    Reference<css::task::XStatusIndicator> indicator;
    descriptorValue(descriptor, "StatusIndicator", indicator);
    Progress progress(indicator);
    options.progress = [&](unsigned percent) { progress.reading(percent); };

    FlatOdf flat;
    OdtGenerator generator;
    generator.addDocumentHandler(&flat, ODF_FLAT_XML);
    // Whatever went wrong, what was read is salvaged (a document of which
    // nothing could be read is the cut alone, saying why, worded as xyw
    // words it); only memory that ran out leaves nothing to show.
    UnoSource document(input);
    const revenge::ParseResult result = revenge::parse(document, generator, options);
    if (!result && !result.salvaged) {
      report(url, result.message);
      return false;
    }
    if (!flat.ended()) {
      report(url, "the document was not ended");
      return false;
    }
    if (cancelled_) {
      report(url, "cancelled");
      return false;
    }

    // Writer's ODF import, into the document LibreOffice made, parsing the
    // flat document as it parses a .fodt file.
    Reference<css::xml::sax::XFastParser> importer(
        context_->getServiceManager()->createInstanceWithContext(
            "com.sun.star.comp.Writer.XMLOasisImporter", context_),
        css::uno::UNO_QUERY_THROW);
    Reference<css::document::XImporter>(importer, css::uno::UNO_QUERY_THROW)
        ->setTargetDocument(target_);
    css::xml::sax::InputSource source;
    source.aInputStream = textStream(std::move(flat.text()));
    source.sSystemId = url;
    importer->parseStream(source);
    if (!result)
      report(url, "read as far as it could be: " + result.message);
    return true;
  } catch (const css::uno::Exception &e) {
    report(url, "the import failed: " + utf8(e.Message));
  } catch (const std::exception &e) {
    report(url, std::string("the import failed: ") + e.what());
  }
  return false;
}

void ImportFilter::cancel() { cancelled_ = true; }

void ImportFilter::setTargetDocument(const Reference<css::lang::XComponent> &doc) { target_ = doc; }

OUString ImportFilter::getImplementationName() { return implementationName(); }

sal_Bool ImportFilter::supportsService(const OUString &name) {
  return cppu::supportsService(this, name);
}

css::uno::Sequence<OUString> ImportFilter::getSupportedServiceNames() { return serviceNames(); }

} // namespace xyw::office
