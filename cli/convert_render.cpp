// A document file read into a renderer, token by token as the reading
// decodes them.
#include "convert_render.h"

namespace xyw::cli {

namespace {

using MakeRenderer = std::unique_ptr<Renderer> (*)(const std::vector<std::string> &,
                                                   const RenderOptions &);

class RenderedConversion final : public Conversion {
public:
  RenderedConversion(MakeRenderer make, const RenderOptions &options)
      : renderer_(make(fonts_.names(), options)) {}

  bool read(const std::string &path, std::string &error,
            const std::function<void(std::uint32_t)> &progress) override {
    DocumentHandlers handlers;
    handlers.beginSection = [&](const Section &s) {
      renderer_->beginSection(s);
      begun_ = true;
    };
    // A Font token's index is registered before the token is written, so
    // the table already holds its name.
    handlers.token = [&](const Section &, const host::Token &t) { renderer_->tokens({&t, 1}); };
    handlers.endSection = [&](const Section &) { renderer_->endSection(); };
    if (progress)
      handlers.progress = [&](const Section &s, std::uint32_t percent) {
        if (s.kind == Section::Kind::Main)
          progress(percent);
      };
    if (!readDocumentFile(path, fonts_, handlers, failure_)) {
      error = failure_.describe(path);
      return false;
    }
    const std::string spool = renderer_->spoolError();
    if (!spool.empty()) {
      error = path + ": " + spool;
      return false;
    }
    return true;
  }

  bool writeTo(const Sink &sink, std::string &error) override {
    return renderer_->writeTo(sink, error);
  }

  bool salvage(const std::string &cause) override {
    if (!begun_)
      return false;
    renderer_->cut(cause);
    return renderer_->spoolError().empty();
  }

  std::vector<std::string> warnings() const override { return renderer_->warnings(); }

  const DocumentFailure *failure() const override { return &failure_; }

private:
  host::FontTable fonts_; // before the renderer, which holds its names
  std::unique_ptr<Renderer> renderer_;
  bool begun_ = false; // the main text's reading began
  DocumentFailure failure_;
};

} // namespace

std::unique_ptr<Conversion> makeTextConversion(const RenderOptions &options) {
  return std::make_unique<RenderedConversion>(&makeTextRenderer, options);
}

std::unique_ptr<Conversion> makeHtmlConversion(const RenderOptions &options) {
  return std::make_unique<RenderedConversion>(&makeHtmlRenderer, options);
}

} // namespace xyw::cli
