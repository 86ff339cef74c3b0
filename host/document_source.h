// Where a document's bytes come from, for every program of the project
// that reads one: a file (copied first when it cannot be read in place),
// or a stream that a program serves itself (a librevenge input stream,
// LibreOffice's). A source gives the reader its stream and the stream's
// length, and the stream's own account of a read that failed; its first
// bytes are the sample the content check (content_check.h) looks at.
// source_reading.h reads a source with the reader.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "content_check.h"
#include "failure_text.h"
#include "host_kit.h"
#include "xywreader/xywreader.h"

#if !defined(_WIN32)
#include "input_copy.h"
#endif

namespace xyw::host {

class DocumentSource {
public:
  virtual ~DocumentSource() = default;
  // The stream the reader reads; it seeks where it reads.
  virtual HostStream *stream() = 0;
  // The stream's length in bytes; 0 when it is not known.
  virtual std::uint64_t size() const = 0;
  // The stream's own account of a read that failed ("Input/output
  // error"), which the reader's account of the failure ends with; empty
  // while every read worked, or when the stream has nothing to add.
  virtual std::string streamError() const { return {}; }
};

// A document file. Standard input, a pipe, a device is copied to a
// temporary file first (input_copy.h), which goes with the source.
class FileSource final : public DocumentSource {
public:
  // Opens the file at path, or standard input (`standardInput`; `path`
  // then names nothing). False, with failure() saying why (Missing,
  // Inaccessible, Directory, CannotOpen, or the copy's cause), when it
  // cannot be read at all.
  bool open(const std::string &path, bool standardInput = false);
  const DocumentFailure &failure() const { return failure_; }
  // Whether the bytes are read from a copy (a stream's, which has no time
  // of its own, and no folder).
  bool copied() const;

  HostStream *stream() override { return file_.stream(); }
  std::uint64_t size() const override { return size_; }
  std::string streamError() const override;

private:
#if !defined(_WIN32)
  InputCopy copy_;
#endif
  FileStream file_;
  std::uint64_t size_ = 0;
  DocumentFailure failure_;
};

// A document's first bytes, as many as the content check looks at
// (kContentSampleSize).
struct Sample {
  std::string head;
  bool whole = false; // head is all the document holds
};

// The sample of a source, read from its start through its stream; false
// when the stream fails.
bool readSample(DocumentSource &source, Sample &sample);
// The sample of what an open file (standard input, say) holds from where
// it stands; false with errno's value when a read fails.
bool readSample(std::FILE *file, Sample &sample, int &errorNumber);
// The sample of the file at path; false with `failure` (Missing,
// CannotOpen, ReadError) when it cannot be read.
bool readSample(const std::string &path, Sample &sample, DocumentFailure &failure);

} // namespace xyw::host
