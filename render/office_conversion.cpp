#include "office_conversion.h"

#include <fstream>
#include <utility>

#include "graphic_loader.h"
#include "packages.h"

namespace xyw::render {

namespace {

enum class Package { Odt, Epub };

class PackageConversion final : public Conversion {
public:
  PackageConversion(Package package, const OutputFormat &format, const RenderOptions &options)
      : package_(package), format_(format), render_(options) {}

  bool read(host::DocumentSource &source, std::string &error,
            const std::function<void(std::uint32_t)> &progress) override {
    const revenge::ParseOptions options = parseOptions(progress);
    const revenge::ParseResult result = package_ == Package::Epub
                                            ? writeEpub(source, options, data_)
                                            : writeOdt(source, options, data_);
    if (!result) {
      error = result.message;
      // The package then holds what was read, the cut marked where the
      // reading stopped; docx and pdf are made from it all the same.
      salvaged_ = result.salvaged;
      if (!salvaged_)
        return false;
    }
    warnings_ = result.warnings;
    return !salvaged_;
  }

  bool writeTo(const Sink &sink, std::string &error) override {
    if (!format_.needsLibreOffice)
      return sink(data_.data(), data_.size());
    // LibreOffice's result, a piece at a time.
    std::ifstream in(result_, std::ios::binary);
    if (result_.empty() || !in) {
      error = "LibreOffice's result is not there";
      return false;
    }
    std::string chunk(std::size_t{64} << 10, '\0');
    while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0)
      if (!sink(chunk.data(), static_cast<std::size_t>(in.gcount())))
        return false;
    if (in.bad()) {
      error = "cannot read LibreOffice's result";
      return false;
    }
    return true;
  }

  std::string takeOdt() override { return std::move(data_); }
  void setOfficeResult(const std::string &path) override { result_ = path; }

  // The cut was marked while reading, with the same cause.
  bool salvage(const std::string &) override { return salvaged_; }

  std::vector<std::string> warnings() const override { return warnings_; }

private:
  // The format's dates and graphics, as the librevenge interface takes them.
  revenge::ParseOptions parseOptions(const std::function<void(std::uint32_t)> &progress) const {
    revenge::ParseOptions options;
    options.datesAsText = format_.datesAsText == DatesAsText::Always ||
                          (format_.datesAsText == DatesAsText::WhenFixed && render_.fixedDate);
    if (render_.fixedDate || options.datesAsText)
      options.date =
          revenge::Date{render_.date.tm_year + 1900, render_.date.tm_mon + 1, render_.date.tm_mday};
    options.title = render_.title;
    // A stream has no folder that its graphics could be beside.
    if (render_.documentPath)
      options.graphics = revenge::graphicsBeside(
          *render_.documentPath, format_.graphics == GraphicsRule::EmbeddedWebImages);
    if (progress)
      options.progress = [progress](unsigned percent) { progress(percent); };
    options.salvage = render_.salvage;
    return options;
  }

  Package package_;
  const OutputFormat &format_;
  RenderOptions render_;
  std::string data_;
  bool salvaged_ = false; // data_ holds what was read before a failure
  std::vector<std::string> warnings_;
  std::string result_; // docx and pdf: LibreOffice's result
};

} // namespace

std::unique_ptr<Conversion> makeOdtConversion(const OutputFormat &format,
                                              const RenderOptions &options) {
  return std::make_unique<PackageConversion>(Package::Odt, format, options);
}

std::unique_ptr<Conversion> makeEpubConversion(const OutputFormat &format,
                                               const RenderOptions &options) {
  return std::make_unique<PackageConversion>(Package::Epub, format, options);
}

} // namespace xyw::render
