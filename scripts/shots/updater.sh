# The updater's window (shots/updater-transfer.png, shots/updater-end.png):
# during the second of three files with the gauge part-way, and after the
# last file.
folder=$here/build/shot-updater
rm -rf "$folder"
mkdir -p "$folder"
cp build/win32/tests/updater/run/updater_shot.exe "$folder/"
shot_program shots/updater-transfer.png "$folder" updater_shot.exe transfer
shot_program shots/updater-end.png "$folder" updater_shot.exe end
