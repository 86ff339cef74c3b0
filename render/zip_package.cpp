#include "zip_package.h"

#include <zip.h>

namespace xyw::render {

namespace {

// zlib's usual level: libzip's own (9) took a quarter of an ODT's time for
// 4 % less than this.
constexpr zip_uint32_t kDeflateLevel = 6;

// libzip (1.7) sets two masks of its own on its first zip_open_from_source
// without a lock: two threads that open their first archives at once can
// find one set and the other not, and refuse a buffer as read-only. The
// first opening is made once, under the lock C++ holds for a static.
bool openedOnce() {
  static const bool opened = [] {
    zip_error_t ze;
    zip_error_init(&ze);
    if (zip_source_t *source = zip_source_buffer_create(nullptr, 0, 0, &ze)) {
      if (zip_t *archive = zip_open_from_source(source, ZIP_TRUNCATE, &ze))
        zip_discard(archive); // frees the source with it
      else
        zip_source_free(source);
    }
    zip_error_fini(&ze);
    return true;
  }();
  return opened;
}

} // namespace

bool zipPackage(const std::vector<ZipEntry> &entries, std::string &package, std::string &error) {
  openedOnce();
  zip_error_t ze;
  zip_error_init(&ze);
  zip_source_t *target = zip_source_buffer_create(nullptr, 0, 0, &ze);
  if (target == nullptr) {
    error = std::string("cannot make the package: ") + zip_error_strerror(&ze);
    zip_error_fini(&ze);
    return false;
  }
  zip_source_keep(target);
  struct Target {
    zip_source_t *source;
    ~Target() { zip_source_free(source); }
  } keep{target};
  zip_t *archive = zip_open_from_source(target, ZIP_TRUNCATE, &ze);
  if (archive == nullptr) {
    error = std::string("cannot make the package: ") + zip_error_strerror(&ze);
    zip_error_fini(&ze);
    return false;
  }
  zip_error_fini(&ze);
  const auto fail = [&](const char *what) {
    error = std::string(what) + ": " + zip_strerror(archive);
    zip_discard(archive);
    return false;
  };
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const ZipEntry &e = entries[i];
    zip_source_t *data = zip_source_buffer(archive, e.data.data(), e.data.size(), 0);
    if (data == nullptr)
      return fail("cannot add to the package");
    const zip_int64_t index = zip_file_add(archive, e.name.c_str(), data, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      zip_source_free(data);
      return fail("cannot add to the package");
    }
    const zip_int32_t method = i == 0 ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
    if (zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), method,
                                 method == ZIP_CM_DEFLATE ? kDeflateLevel : 0) != 0)
      return fail("cannot compress the package");
  }
  if (zip_close(archive) != 0)
    return fail("cannot write the package");

  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_source_stat(target, &st) != 0 || (st.valid & ZIP_STAT_SIZE) == 0 ||
      zip_source_open(target) != 0) {
    error = "cannot read the package back";
    return false;
  }
  package.resize(static_cast<std::size_t>(st.size));
  const zip_int64_t got = zip_source_read(target, package.data(), st.size);
  zip_source_close(target);
  if (got < 0 || static_cast<zip_uint64_t>(got) != st.size) {
    package.clear();
    error = "cannot read the package back";
    return false;
  }
  return true;
}

} // namespace xyw::render
