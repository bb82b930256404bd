#!/usr/bin/env bash
# Writes the bitmap files of the hostile-input tests with ImageMagick: one
# 230 x 116 picture in every bit count and header the file format has, red
# where it has colour. The tests derive the damaged shapes from these.
set -euo pipefail
out="$1"
mkdir -p "$out"
convert=convert
[ -x /usr/bin/convert ] && convert=/usr/bin/convert

# Red with two odd pixels in a corner: few colours, so ImageMagick picks 4 bits.
few_colours=(-size 230x116 xc:red -fill blue -draw "point 0,0" -fill lime -draw "point 1,0")
many_colours=(-size 230x116 gradient:red-maroon -colors 60)

"$convert" -size 230x116 xc:black -type bilevel -compress none BMP3:"$out/bits1.bmp"
"$convert" "${few_colours[@]}" -type palette -compress none BMP3:"$out/bits4.bmp"
"$convert" "${many_colours[@]}" -type palette -compress none BMP3:"$out/bits8.bmp"
"$convert" "${many_colours[@]}" -type palette -compress RLE BMP3:"$out/rle8.bmp"
"$convert" -size 230x116 xc:red -define bmp:subtype=RGB565 BMP:"$out/bits16-v5.bmp"
# Bit fields announced in a 40-byte header with no masks behind it.
"$convert" -size 230x116 xc:red -define bmp:subtype=RGB555 BMP3:"$out/bits16-no-masks.bmp"
"$convert" -size 230x116 xc:red -type truecolor BMP3:"$out/bits24.bmp"
"$convert" -size 230x116 xc:red -type truecolor BMP:"$out/bits24-v5.bmp"
"$convert" -size 230x116 xc:red -alpha set -type truecoloralpha BMP:"$out/bits32-v5.bmp"
"$convert" -size 230x116 xc:red -type truecolor BMP2:"$out/os2.bmp"
"$convert" -size 230x116 xc:red PNG:"$out/png.bmp"
