#!/bin/sh
# Fetches the Debian packages whose text trains and evaluates the language
# identifier, into a scratch folder outside the repository: the packages are
# downloaded with apt-get and unpacked there (dpkg-deb -x), not installed, so
# the machine is left as it was. Which package serves which side (training
# or held-out evaluation) is decided in build_corpus.py by package name.
# The gettext catalogues split between training and held-out text come from
# the pinned versions of catalogue_packages.txt, merged into SCRATCH/locale
# (the layout of /usr/share/locale), not from the machine.
#
# Usage: fetch_sources.sh SCRATCH_DIR
set -eu
SCRATCH=$1
LIST=$(cd "$(dirname "$0")" && pwd)/catalogue_packages.txt
mkdir -p "$SCRATCH/debs" "$SCRATCH/root" "$SCRATCH/catalogue-debs"

# Training: interface catalogues and help pages of the office suite, manual
# pages, the desktop's user help.
L10N="af am ar as ast be bg bn br bs ca cs cy da de dz el en-gb eo es et eu fa fi fr ga gd gl
gu he hi hr hu id is it ja ka kk km kmr kn ko lt lv mk ml mn mr nb ne nl nn oc or pa-in pl pt
pt-br ro ru si sk sl sr st sv ta te tg th tr ug uk uz vi xh zh-cn zh-tw zu"
HELP="ca cs da de el es et eu fi fr gl hi hu id it ja km ko nl pl pt pt-br ru sk sl sv tr vi
zh-cn zh-tw"
MANPAGES="cs da de el es fi fr hu id it ja mk nb nl pl pt-br ro ru sr sv tr uk vi zh"
TRAIN=""
for l in $L10N; do TRAIN="$TRAIN libreoffice-l10n-$l"; done
for l in $HELP; do TRAIN="$TRAIN libreoffice-help-$l"; done
for l in $MANPAGES; do TRAIN="$TRAIN manpages-$l"; done
TRAIN="$TRAIN gnome-user-docs"
# Training: interface catalogues of desktop programs the machine does not
# carry (more text for the languages the office suite lacks: ky, ms, ur, my).
TRAIN="$TRAIN $(grep -v '^#' "$(dirname "$0")/desktop_catalogues.txt")"

# Held-out evaluation only: prose of other packages.
HELDOUT="debian-reference-de debian-reference-es debian-reference-fr debian-reference-id
debian-reference-it debian-reference-ja debian-reference-pt debian-reference-zh-cn
maint-guide-ca maint-guide-ru maint-guide-vi debian-faq-nl debian-faq-ko
aptitude-doc-cs aptitude-doc-fi aptitude-doc-en
fortunes-bg fortunes-br fortunes-cs fortunes-de fortunes-eo fortunes-es fortunes-ga fortunes-it
fortunes-pl fortunes-ru fortunes-zh"

# The second held-out collection, scored on its own: two books of prose.
OTHER="installation-guide-amd64 debian-handbook"

cd "$SCRATCH/debs"
MISSING=""
for p in $TRAIN $HELDOUT $OTHER; do
  ls "${p}"_*.deb >/dev/null 2>&1 || MISSING="$MISSING $p"
done
# One download for all (fast); one by one only if a name is not available.
if [ -n "$MISSING" ] && ! apt-get download -q $MISSING 2>/dev/null; then
  for p in $MISSING; do
    ls "${p}"_*.deb >/dev/null 2>&1 || apt-get download -q "$p" 2>/dev/null || echo "not available: $p" >&2
  done
fi
for deb in *.deb; do
  name=${deb%%_*}
  if [ ! -d "$SCRATCH/root/$name" ]; then
    dpkg-deb -x "$deb" "$SCRATCH/root/$name"
  fi
done

# The catalogues: exactly the listed versions. A version that has left the
# archive stops the run; an apt source for the archive's snapshots serves it.
# The file apt-get download names for PACKAGE=VERSION (the epoch's colon as
# %3a), as a pattern.
deb_of() {
  printf '%s_%s_*.deb' "${1%%=*}" "$(printf '%s' "${1#*=}" | sed 's/:/%3a/')"
}
cd "$SCRATCH/catalogue-debs"
PINNED=""
for spec in $(grep -v '^#' "$LIST"); do
  # shellcheck disable=SC2046
  ls $(deb_of "$spec") >/dev/null 2>&1 || PINNED="$PINNED $spec"
done
if [ -n "$PINNED" ]; then
  apt-get download -q $PINNED
fi
# Merged again whenever the list changes.
if ! cmp -s "$LIST" "$SCRATCH/locale.list"; then
  rm -rf "$SCRATCH/locale" "$SCRATCH/locale.list" "$SCRATCH/catalogue-root"
  mkdir -p "$SCRATCH/locale" "$SCRATCH/catalogue-root"
  for spec in $(grep -v '^#' "$LIST"); do
    p=${spec%%=*}
    # shellcheck disable=SC2046
    dpkg-deb -x "$(ls $(deb_of "$spec"))" "$SCRATCH/catalogue-root/$p"
    if [ -d "$SCRATCH/catalogue-root/$p/usr/share/locale" ]; then
      cp -a "$SCRATCH/catalogue-root/$p/usr/share/locale/." "$SCRATCH/locale/"
    fi
  done
  rm -rf "$SCRATCH/catalogue-root"
  cp "$LIST" "$SCRATCH/locale.list"
fi
