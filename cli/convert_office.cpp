#include "convert_office.h"

#include <cstdio>
#include <filesystem>

#include "document.h"

#if defined(XYW_HAVE_PACKAGES)
#include "graphic_finder.h"
#include "packages.h"
#endif

namespace xyw::cli {

namespace fs = std::filesystem;

bool needsLibreOffice(OutputFormat format) {
  return format == OutputFormat::Docx || format == OutputFormat::Pdf;
}

#if defined(XYW_HAVE_PACKAGES)

namespace {

class DocumentConversion final : public Conversion {
public:
  DocumentConversion(OutputFormat format, const RenderOptions &options, bool fixedDate)
      : format_(format), render_(options), fixedDate_(fixedDate) {}

  bool read(const std::string &path, std::string &error,
            const std::function<void(std::uint32_t)> &progress) override {
    fs::file_status status;
    if (!checkDocumentPath(path, status, error))
      return false;
    revenge::FileInputStream input;
    if (!input.open(path)) {
      error = path + ": cannot open: " + input.error();
      return false;
    }
    revenge::ParseOptions options;
    // EPUB has no date fields: the date they show is written as text. So
    // is a fixed date in DOCX and PDF: LibreOffice writes a fixed date as a
    // locked DATE field in DOCX, and opening that DOCX it shows the day of
    // opening in some pictures all the same (d Mmmm, yyyy).
    options.datesAsText =
        format_ == OutputFormat::Epub ||
        (fixedDate_ && (format_ == OutputFormat::Docx || format_ == OutputFormat::Pdf));
    if (fixedDate_ || options.datesAsText)
      options.date =
          revenge::Date{render_.date.tm_year + 1900, render_.date.tm_mon + 1, render_.date.tm_mday};
    options.title = render_.title;
    options.graphics = revenge::graphicsBeside(path, format_ == OutputFormat::Epub);
    if (progress)
      options.progress = [&](unsigned percent) { progress(percent); };
    options.salvage = render_.salvage;
    const revenge::ParseResult result = format_ == OutputFormat::Epub
                                            ? revenge::writeEpub(input, options, data_)
                                            : revenge::writeOdt(input, options, data_);
    if (!result) {
      error = path + ": " + result.message + (input.error().empty() ? "" : ": " + input.error());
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
    if (!needsLibreOffice(format_))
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

  std::string takeOdt() { return std::move(data_); }
  void setResult(const std::string &path) { result_ = path; }

  // The cut was marked while reading, with the same cause.
  bool salvage(const std::string &) override { return salvaged_; }

  std::vector<std::string> warnings() const override { return warnings_; }

private:
  OutputFormat format_;
  const RenderOptions &render_;
  bool fixedDate_;
  std::string data_;
  bool salvaged_ = false; // data_ holds what was read before a failure
  std::vector<std::string> warnings_;
  std::string result_; // docx and pdf: LibreOffice's result
};

} // namespace

std::unique_ptr<Conversion> makeDocumentConversion(OutputFormat format,
                                                   const RenderOptions &options, bool fixedDate) {
  return std::make_unique<DocumentConversion>(format, options, fixedDate);
}

std::string takeOdt(Conversion &conversion) {
  auto *document = dynamic_cast<DocumentConversion *>(&conversion);
  return document != nullptr ? document->takeOdt() : std::string();
}

void setOfficeResult(Conversion &conversion, const std::string &path) {
  if (auto *document = dynamic_cast<DocumentConversion *>(&conversion))
    document->setResult(path);
}

#else

std::unique_ptr<Conversion> makeDocumentConversion(OutputFormat, const RenderOptions &, bool) {
  return nullptr;
}

std::string takeOdt(Conversion &) { return {}; }

void setOfficeResult(Conversion &, const std::string &) {}

#endif

} // namespace xyw::cli
