// A document file read into a renderer, token by token as the reading
// decodes them.
#include "renderer.h"

#include "source_reading.h"

namespace xyw::render {

namespace {

using MakeRenderer = std::unique_ptr<Renderer> (*)(const std::vector<std::string> &,
                                                   const RenderOptions &);

class RenderedConversion final : public Conversion {
public:
  RenderedConversion(MakeRenderer make, const RenderOptions &options)
      : renderer_(make(fonts_.names(), options)) {}

  bool read(host::DocumentSource &source, std::string &error,
            const std::function<void(std::uint32_t)> &progress) override {
    host::DocumentHandlers handlers;
    handlers.beginSection = [&](const Section &s) {
      renderer_->beginSection(s);
      begun_ = true;
    };
    // A Font token's index is registered before the token is written, so
    // the table already holds its name.
    handlers.token = [&](const Section &, const host::Token &t) { renderer_->tokens({&t, 1}); };
    handlers.endSection = [&](const host::StreamReading &r) {
      if (r.ok)
        renderer_->endSection();
    };
    handlers.progress = progress;
    if (!host::readSource(source, fonts_, handlers, failure_)) {
      error = failure_.text();
      return false;
    }
    error = renderer_->spoolError();
    return error.empty();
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

  const host::DocumentFailure *failure() const override { return &failure_; }

private:
  host::FontTable fonts_; // before the renderer, which holds its names
  std::unique_ptr<Renderer> renderer_;
  bool begun_ = false; // the main text's reading began
  host::DocumentFailure failure_;
};

} // namespace

std::unique_ptr<Conversion> makeTextConversion(const RenderOptions &options) {
  return std::make_unique<RenderedConversion>(&makeTextRenderer, options);
}

std::unique_ptr<Conversion> makeHtmlConversion(const RenderOptions &options) {
  return std::make_unique<RenderedConversion>(&makeHtmlRenderer, options);
}

} // namespace xyw::render
