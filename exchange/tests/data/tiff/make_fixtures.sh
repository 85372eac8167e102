#!/bin/sh
# Remakes the TIFF fixtures with ImageMagick and libtiff's tools, and beside
# each readable one the pixels ImageMagick reads from it (8-bit RGB, rows
# from the top) as <name>.rgb. The picture reader must see the same pixels.
set -e
cd "$(dirname "$0")"
src=$(mktemp --suffix=.ppm)
trap 'rm -f "$src" colour.tif' EXIT
# A 7 x 5 picture: corners of pure colours, a grey ramp, an odd width so
# that rows need padding in every bit depth.
convert -size 7x5 xc:white \
  -fill red -draw 'point 0,0' -fill lime -draw 'point 6,0' \
  -fill blue -draw 'point 0,4' -fill black -draw 'point 6,4' \
  -fill '#808080' -draw 'point 3,2' -fill '#404040' -draw 'point 2,2' \
  -fill '#C0C0C0' -draw 'point 4,2' -fill '#FF8000' -draw 'point 1,1' \
  -depth 8 "$src"
convert "$src" -compress none colour.tif
convert "$src" -type bilevel -depth 1 -define quantum:polarity=min-is-white -compress none bilevel_min_is_white.tif
convert "$src" -type bilevel -depth 1 -define quantum:polarity=min-is-black -compress none bilevel_min_is_black.tif
convert "$src" -type bilevel -compress group4 bilevel_group4.tif
convert "$src" -colorspace gray -depth 4 -compress none grey4.tif
convert "$src" -colorspace gray -depth 8 -compress none grey8.tif
convert "$src" -colorspace gray -depth 8 -define quantum:polarity=min-is-white -compress none grey8_min_is_white.tif
convert "$src" -type palette -compress none palette4.tif
convert "$src" -compress rle rgb_packbits.tif
convert "$src" -interlace plane -compress none rgb_planar.tif
tiffcp -t -w 16 -l 16 colour.tif rgb_tiled.tif
tiffcp -t -w 16 -l 16 grey8.tif grey8_tiled.tif
tiffcp -t -w 16 -l 16 -c zip palette4.tif palette4_tiled.tif
tiffcp -t -w 16 -l 16 bilevel_min_is_white.tif bilevel_tiled.tif
convert grey8.tif -depth 2 -compress none grey2.tif
convert rgb_packbits.tif -colors 4 -type palette -depth 2 -compress none palette2.tif
convert "$src" -alpha set -channel A -evaluate set 50% +channel -compress none rgba.tif
# Refused: 16 bits a sample, LZW, and photometric interpretations above 3.
convert "$src" -depth 16 -compress none rgb16.tif
convert "$src" -compress lzw rgb_lzw.tif
convert "$src" -colorspace cmyk -compress none cmyk.tif
tiffcp -c jpeg colour.tif ycbcr.tif
for f in bilevel_min_is_white bilevel_min_is_black bilevel_group4 grey4 grey8 grey8_min_is_white \
         palette4 rgb_packbits rgb_planar rgb_tiled rgba grey8_tiled palette4_tiled bilevel_tiled grey2 palette2; do
  convert "$f.tif" -alpha off -depth 8 "rgb:$f.rgb"
done
