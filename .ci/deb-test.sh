#!/usr/bin/env bash
# Makes the Debian packages of a build (cpack), installs them on this
# machine (root), uses them as a user would -- xyw from /usr/bin on an
# example, its manual page, the library through ldconfig, the consumer
# hosts built against /usr, LibreOffice opening an example through the
# extension with an old and a new profile -- and removes them again, pass
# or fail.
# Usage: deb-test.sh BUILD_DIR   (a build configured with CMAKE_INSTALL_PREFIX=/usr)
set -euo pipefail

build=$(realpath "${1:?usage: $0 BUILD_DIR}")
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
packages=(libxywreader0 libxywreader-dev xyw)
# The librevenge interface's package, where the build has it.
[[ -f $build/revenge/libxywrevenge.so ]] && packages+=(libxywrevenge0)
# The LibreOffice extension's, likewise.
extension=false
if [[ -f $build/office/xywreader.uno.so ]]; then
  packages+=(libreoffice-xywreader)
  extension=true
fi

rm -rf "$build/packages"
if ! (cd "$build" && cpack >"$build/cpack.log" 2>&1); then
  cat "$build/cpack.log" >&2
  exit 1
fi
debs=("$build"/packages/*.deb)
((${#debs[@]} == ${#packages[@]})) || { echo "error: cpack made ${debs[*]}" >&2; exit 1; }
for deb in "${debs[@]}"; do
  dpkg-deb --field "$deb" Package Version Depends Recommends | paste -sd' '
done

# LibreOffice opens a document with a profile it had before the extension
# came (as a user who has used LibreOffice), and with a new one.
office_text() { # PROFILE OUTDIR: letter.xyw as LibreOffice's text
  soffice "-env:UserInstallation=file://$1" --headless --norestore --nolockcheck \
    --convert-to "txt:Text (encoded):UTF8" --outdir "$2" "$root/examples/letter.xyw" >/dev/null 2>&1
  head -c 200 "$2/letter.txt" 2>/dev/null || true
}
if $extension; then
  office=$(mktemp -d)
  office_text "$office/old-profile" "$office/before" >/dev/null
fi

remove() { dpkg --purge "${packages[@]}" >/dev/null; }
trap remove EXIT
dpkg --install "${debs[@]}" >/dev/null

fail() {
  echo "error: $*" >&2
  exit 1
}
[[ $(command -v xyw) == /usr/bin/xyw ]] || fail "xyw is not /usr/bin/xyw"
xyw --version
text=$(xyw text "$root/examples/letter.xyw")
[[ $text == *"A Letter of Thanks"* ]] || fail "xyw text of the letter"
page=$(dpkg -L xyw | grep '/man1/xyw\.1\.gz$') || fail "the xyw package has no manual page"
manual=$(zcat "$page")
grep -q '^\.TH XYW "1"' <<<"$manual" || fail "$page is not the manual page of xyw"
grep -qx 'dump' <<<"$manual" || fail "$page does not list the subcommands"
# Every subcommand has its section with all its options.
for command in $(xyw --help | awk '/^Subcommands:/ { l = 1; next } l && /^[^ ]/ { l = 0 } l && /^  [a-z]/ { print $1 }'); do
  grep -qx ".SS \"xyw $command\"" <<<"$manual" || fail "$page has no section for xyw $command"
  for option in $(xyw "$command" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
    [[ $option == --help ]] && continue
    # The section of the command, up to the next one, names the option.
    sed -n "/^\.SS \"xyw $command\"/,/^\.S[SH] /p" <<<"$manual" | grep -q -- "${option//-/\\\\-}" ||
      fail "$page: xyw $command has no $option"
  done
done
grep -q '^\.SH "EXIT STATUS"' <<<"$manual" || fail "$page has no exit status"

# What Debian asks of every package: its copyright file and its changelog,
# of this version.
for package in "${packages[@]}"; do
  doc=/usr/share/doc/$package
  version=$(dpkg-query -W -f '${Version}' "$package")
  [[ -s $doc/copyright ]] || fail "$package has no $doc/copyright"
  head -n1 "$doc/copyright" | grep -q '^Format: ' || fail "$doc/copyright is not machine-readable"
  [[ -s $doc/changelog.Debian.gz ]] || fail "$package has no $doc/changelog.Debian.gz"
  zcat "$doc/changelog.Debian.gz" | head -n1 | grep -q "^xywreader ($version) " ||
    fail "$doc/changelog.Debian.gz does not begin with version $version"
done
# xyw converts to these, DOCX and PDF through LibreOffice, which it
# recommends, where the build has them.
if [[ " ${packages[*]} " == *" libxywrevenge0 "* ]]; then
  recommends=$(dpkg-query -W -f '${Recommends}' xyw)
  [[ $recommends == *libreoffice-writer-nogui* ]] || fail "xyw recommends \"$recommends\""
  description=$(dpkg-query -W -f '${Description}' xyw)
  for format in ODT EPUB DOCX PDF; do
    [[ $description == *"$format"* ]] || fail "the description of xyw does not name $format"
  done
fi
grep -q 'libxywreader\.so\.0 ' <<<"$(ldconfig -p)" || fail "ldconfig does not know libxywreader.so.0"
bash "$root/.ci/consumer-test.sh" /usr "$build/consumer-usr"
if $extension; then
  [[ -f /usr/lib/libreoffice/share/extensions/xywreader/xywreader.uno.so ]] ||
    fail "the extension is not in LibreOffice's extensions"
  listed=$(unopkg list --bundled "-env:UserInstallation=file://$office/unopkg-profile" 2>&1 || true)
  [[ $listed == *"Identifier: org.xywreader.office"* ]] ||
    fail "LibreOffice does not list the extension: $listed"
  for profile in old-profile new-profile; do
    [[ $(office_text "$office/$profile" "$office/$profile-out") == *"A Letter of Thanks"$'\n'* ]] ||
      fail "LibreOffice ($profile) does not open the letter with the extension"
  done
fi

remove
trap - EXIT
for package in "${packages[@]}"; do
  if dpkg-query -W -f '${Status}' "$package" 2>/dev/null | grep -q installed; then
    fail "$package is still installed"
  fi
done
[[ ! -e /usr/bin/xyw && ! -e /usr/include/xywreader ]] || fail "files are left after removal"
if $extension; then
  [[ ! -e /usr/lib/libreoffice/share/extensions/xywreader ]] || fail "the extension is left"
  # Gone from the profile that had it too: the letter is plain text again.
  [[ $(office_text "$office/old-profile" "$office/after") == *"MDBO"* ]] ||
    fail "LibreOffice still opens the letter as XyWrite after the removal"
  rm -rf "$office"
fi
echo "the Debian packages install, work and remove cleanly"
