/*
 * Opens the source and, on request, samples its content; notDocument is set only when the content
 * is refused, so an untouched one means the open failed.
 */
#include "source.h"

namespace xyw::python {

bool openSource(host::FileSource &source, const std::string &path, bool check,
                std::optional<host::ContentCheck> &notDocument) {
  if (!source.open(path))
    return false;
  host::Sample sample;
  if (!check || !host::readSample(source, sample))
    return true;
  const host::ContentCheck content = host::checkContent(sample.head, sample.whole);
  if (content.document())
    return true;
  notDocument = content;
  return false;
}

} // namespace xyw::python
