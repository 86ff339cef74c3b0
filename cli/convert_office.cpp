#include "convert_office.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "document.h"
#include "libreoffice.h"

#if defined(XYW_HAVE_PACKAGES)
#include "packages.h"
#endif

namespace xyw::cli {

namespace fs = std::filesystem;

bool isDocumentFormat(OutputFormat format) {
  return format == OutputFormat::Odt || format == OutputFormat::Epub ||
         format == OutputFormat::Docx || format == OutputFormat::Pdf;
}

std::string documentExtension(OutputFormat format) {
  switch (format) {
  case OutputFormat::Odt:
    return ".odt";
  case OutputFormat::Epub:
    return ".epub";
  case OutputFormat::Docx:
    return ".docx";
  case OutputFormat::Pdf:
    return ".pdf";
  default:
    return ".txt";
  }
}

#if defined(XYW_HAVE_PACKAGES)

namespace {

// The last part of a graphic's name as the document writes it (DOS paths
// hold backslashes and a drive); empty when that part could name anything
// but a file in the document's directory.
std::string graphicFileName(const std::string &name) {
  const std::size_t cut = name.find_last_of("/\\:");
  std::string base = cut == std::string::npos ? name : name.substr(cut + 1);
  if (base.empty() || base.size() > 255 || base[0] == '.')
    return {};
  for (unsigned char c : base)
    if (c < 0x20 || c == 0x7F)
      return {};
  return base;
}

// The type of an image file from its first bytes, or "".
std::string imageType(const std::string &head) {
  const auto starts = [&](const char *magic, std::size_t n) {
    return head.size() >= n && head.compare(0, n, magic, n) == 0;
  };
  if (starts("\x89PNG\r\n\x1a\n", 8))
    return "image/png";
  if (starts("\xff\xd8\xff", 3))
    return "image/jpeg";
  if (starts("GIF87a", 6) || starts("GIF89a", 6))
    return "image/gif";
  if (starts("BM", 2))
    return "image/bmp";
  if (starts("II*\0", 4) || starts("MM\0*", 4))
    return "image/tiff";
  if (head.size() >= 4 && head[0] == 0x0A && head[2] == 1)
    return "image/x-pcx";
  return {};
}

// Finds a graphic beside the document: the name as written, or in small
// or capital letters (DOS names were case-blind).
revenge::GraphicLoader graphicsBeside(const std::string &document, bool webTypesOnly) {
  const fs::path dir = fs::path(document).parent_path();
  return [dir, webTypesOnly](const std::string &name, revenge::Graphic &graphic) {
    const std::string base = graphicFileName(name);
    if (base.empty())
      return false;
    std::string lower = base, upper = base;
    for (char &c : lower)
      c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    for (char &c : upper)
      c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    for (const std::string &candidate : {base, lower, upper}) {
      const fs::path path = dir / candidate;
      std::error_code ec;
      if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) > (32u << 20) || ec)
        continue;
      std::ifstream in(path, std::ios::binary);
      std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      const std::string type = imageType(data);
      if (type.empty() ||
          (webTypesOnly && type != "image/png" && type != "image/jpeg" && type != "image/gif"))
        return false;
      graphic.mimeType = type;
      graphic.data.assign(data.begin(), data.end());
      return true;
    }
    return false;
  };
}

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
    options.graphics = graphicsBeside(path, format_ == OutputFormat::Epub);
    if (progress)
      options.progress = [&](unsigned percent) { progress(percent); };
    const revenge::ParseResult result = format_ == OutputFormat::Epub
                                            ? revenge::writeEpub(input, options, data_)
                                            : revenge::writeOdt(input, options, data_);
    if (!result) {
      error =
          path + ": " + (input.error().empty() ? result.message : "read error: " + input.error());
      return false;
    }
    warnings_ = result.warnings;
    if (format_ == OutputFormat::Docx || format_ == OutputFormat::Pdf) {
      std::string converted, why;
      if (!convertWithLibreOffice(data_, format_ == OutputFormat::Pdf ? "pdf" : "docx", converted,
                                  why)) {
        error = path + ": " + why;
        return false;
      }
      data_ = std::move(converted);
    }
    return true;
  }

  bool writeTo(const Sink &sink, std::string &) override {
    return sink(data_.data(), data_.size());
  }

  std::vector<std::string> warnings() const override { return warnings_; }

private:
  OutputFormat format_;
  const RenderOptions &render_;
  bool fixedDate_;
  std::string data_;
  std::vector<std::string> warnings_;
};

} // namespace

std::unique_ptr<Conversion> makeDocumentConversion(OutputFormat format,
                                                   const RenderOptions &options, bool fixedDate) {
  return std::make_unique<DocumentConversion>(format, options, fixedDate);
}

#else

std::unique_ptr<Conversion> makeDocumentConversion(OutputFormat, const RenderOptions &, bool) {
  return nullptr;
}

#endif

} // namespace xyw::cli
