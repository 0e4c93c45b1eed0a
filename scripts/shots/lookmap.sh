# The map picker in use (shots/lookmap.png): an area hovered, the list of
# other maps open, on the sample product folder with its world-map picture.
folder=$here/build/shot-lookmap
rm -rf "$folder"
mkdir -p "$folder"
cp -a data/. "$folder/"
cp build/win32/tests/editor/lookmap_shot.exe "$folder/"
shot_program shots/lookmap.png "$folder" lookmap_shot.exe
