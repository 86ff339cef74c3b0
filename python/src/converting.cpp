// Text and HTML, byte for byte as `xyw text FILE` and `xyw html FILE`
// write them to standard output; and what a file looks like.
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <pybind11/stl.h>
#include <sys/stat.h>

#include "content_check.h"
#include "failures.h"
#include "fields.h"
#include "functions.h"
#include "objects.h"
#include "renderer.h"
#include "source.h"

namespace xyw::python {

namespace {

// How a conversion ended; made without the GIL.
struct Converted {
  // True for a salvaged conversion too, although failure or error is then filled as well; so ok is
  // tested before either of them.
  bool ok = false;
  std::string output;
  std::vector<std::string> warnings;
  std::optional<host::ContentCheck> notDocument;
  bool salvaged = false; // written as far as it was read; failure or error says why not further
  std::optional<host::DocumentFailure> failure; // the reading's, or the opening's
  std::string error;                            // a failure that is not the reading's (a spool's)
};

// Touches no Python object, since convert() calls it with the GIL released; how it ended goes back
// in the Converted, which convert() turns into a result or an exception.
Converted run(const std::string &path, bool html, render::RenderOptions render, bool dateFromFile,
              bool salvage, bool check) {
  Converted r;
  host::FileSource source;
  if (!openSource(source, path, check, r.notDocument)) {
    // When the content check refused the file, notDocument alone says so; failure is taken only
    // from an opening that failed otherwise.
    if (!r.notDocument)
      r.failure = source.failure();
    return r;
  }
  if (dateFromFile) {
    // A file's own time; a copied stream has none.
    struct stat st {};
    // Only a regular file that was read directly gives its modification time; after a copy, a
    // failed stat or with another kind of file the present time is used.
    const bool statted = !source.copied() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    const std::time_t when = statted ? st.st_mtime : std::time(nullptr);
    render.date = std::tm{};
    localtime_r(&when, &render.date);
  }
  std::unique_ptr<render::Conversion> conversion =
      html ? render::makeHtmlConversion(render) : render::makeTextConversion(render);
  std::string error;
  if (!conversion->read(source, error, {})) {
    const host::DocumentFailure *failure = conversion->failure();
    if (failure != nullptr && failure->failed())
      r.failure = *failure;
    else
      r.error = path + ": " + error; // a spool's failure
    // What was filled just above stays: without a salvage convert() raises it, with one convert()
    // returns it beside the output.
    if (!salvage || !conversion->salvage(error))
      return r;
    r.salvaged = true;
  }
  r.warnings = conversion->warnings();
  if (!conversion->writeTo(
          [&](const char *data, std::size_t size) {
            r.output.append(data, size);
            return true;
          },
          error)) {
    // The reading's failure is cleared because convert() looks at failure before error and would
    // otherwise raise that one instead of the failure to write.
    r.failure.reset();
    r.salvaged = false;
    r.error = path + ": " + error;
    return r;
  }
  r.ok = true;
  return r;
}

py::tuple convert(const std::string &path, const py::object &given, const std::string &format,
                  const std::optional<std::string> &date, bool placeholders, bool salvage,
                  bool check, const std::optional<std::string> &directory,
                  const std::optional<std::string> &title) {
  if (format != "text" && format != "html")
    throw py::value_error("format must be \"text\" or \"html\"");
  render::RenderOptions render;
  render.placeholders = placeholders;
  const bool dateFromFile = date && *date == "mtime";
  // For "mtime" today's date only holds the place until run() puts in the file's time; a malformed
  // date is refused here, before the file is opened.
  if (!date || dateFromFile) {
    render.date = render::today();
  } else if (!render::parseDate(*date, render.date)) {
    throw py::value_error("date " + *date + ": not a date of the form YYYY-MM-DD, nor \"mtime\"");
  }
  render.fixedDate = date.has_value();
  if (title) {
    render.title = *title;
  } else {
    // Without a title the last part of the path serves: "in/a.txt" gives "a.txt", while "in/" has
    // no last part and gives "document".
    render.title = render::validUtf8(std::filesystem::path(path).filename().string());
    if (render.title.empty())
      render.title = "document";
  }
  if (directory)
    render.pageDirectory = *directory;

  Converted r;
  {
    py::gil_scoped_release released;
    r = run(path, format == "html", render, dateFromFile, salvage, check);
  }
  // This goes first because ok is false here too, while failure and error are both empty.
  if (r.notDocument)
    raise(notADocumentObject(*r.notDocument, path, given));
  if (!r.ok) {
    if (r.failure)
      raise(failureObject(*r.failure, path, given));
    raise(errorObject(r.error, given));
  }
  py::list warnings;
  for (const std::string &w : r.warnings)
    warnings.append(py::str(w));
  py::object salvaged = py::none();
  if (r.salvaged)
    salvaged = r.failure ? failureObject(*r.failure, path, given) : errorObject(r.error, given);
  return py::make_tuple(py::str(r.output), warnings, salvaged);
}

py::dict probe(const std::string &path, const py::object &given) {
  host::Sample sample;
  host::DocumentFailure failure;
  bool read = false;
  {
    py::gil_scoped_release released;
    read = host::readSample(path, sample, failure);
  }
  if (!read)
    raise(osErrorObject(failure.errorNumber, given));
  // Only a failed read raises; a file that is no document still comes back as a dict, with
  // "document" telling so.
  const host::ContentCheck check = host::checkContent(sample.head, sample.whole);
  py::dict d;
  d["document"] = check.document();
  d["kind"] = host::contentKindName(check.kind);
  d["confidence"] = host::confidenceName(check.confidence);
  d["reason"] = check.reason;
  d["commands"] = check.knownCommands;
  d["unknown_commands"] = check.unknownCommands;
  d["end_mark"] = check.endMark;
  return d;
}

} // namespace

void defineConverting(py::module_ &m) {
  m.def("convert", &convert);
  m.def("probe", &probe);
}

} // namespace xyw::python
