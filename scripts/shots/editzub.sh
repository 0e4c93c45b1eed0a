# The advanced editor after a refused save (shots/editzub.png): a coloured
# script with a trigger, the refused line white on red, the check's message
# and the notice popup, on the sample product folder.
folder=$here/build/shot-editzub
rm -rf "$folder"
mkdir -p "$folder"
cp -a data/. "$folder/"
cp build/win32/tests/editor/editzub_shot.exe "$folder/"
shot_program shots/editzub.png "$folder" editzub_shot.exe
