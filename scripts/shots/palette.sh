# The advanced editor's command palette (shots/palette-<page>.png): each of
# its five pages in turn, one row chosen and its help shown, over a few
# statements inserted from the palette, on the sample product folder; the
# condition page with the conditions page (then/else legend) beside it.
folder=$here/build/shot-palette
rm -rf "$folder"
mkdir -p "$folder"
cp -a data/. "$folder/"
cp build/win32/tests/editor/palette_shot.exe "$folder/"
for page in walk dlg if ctrl other; do
  shot_program "shots/palette-$page.png" "$folder" palette_shot.exe "$page"
done
