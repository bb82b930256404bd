#!/usr/bin/env bash
# Copies the public BMP corpus beside the tests and decodes every file with
# ImageMagick into a binary PPM of 8-bit RGB at full size, the reference the
# corpus test compares the preview with. Alpha is left out (the preview draws
# colours only); the file size field of the file header is not checked (the
# library does not read it). A file ImageMagick cannot decode gets no PPM.
#
#   bmp_corpus_references.sh CORPUS OUT
set -euo pipefail
corpus="$1"
out="$2"
convert=convert
[ -x /usr/bin/convert ] && convert=/usr/bin/convert

rm -rf "$out"
mkdir -p "$out"
for folder in g q b; do
  mkdir -p "$out/$folder"
  for file in "$corpus/$folder"/*.bmp; do
    name=$(basename "$file" .bmp)
    cp "$file" "$out/$folder/$name.bmp"
    if ! "$convert" -define bmp:ignore-filesize=true "$file" -alpha off -depth 8 \
         ppm:"$out/$folder/$name.ppm" 2>/dev/null; then
      rm -f "$out/$folder/$name.ppm"
    fi
  done
done
touch "$out/references.stamp"
