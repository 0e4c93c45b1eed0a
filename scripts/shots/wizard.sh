# The wizard half-way (shots/wizard.png: a city, its return line, a merchant
# and a purchase written) and the NPC pick dialog open over it
# (shots/npcdialog.png), and the main window maximised
# (shots/editor-maximised.png), on the sample product folder.
folder=$here/build/shot-wizard
rm -rf "$folder"
mkdir -p "$folder"
cp -a data/. "$folder/"
cp build/win32/tests/editor/wizard_shot.exe "$folder/"
shot_program shots/wizard.png "$folder" wizard_shot.exe
shot_program shots/npcdialog.png "$folder" wizard_shot.exe npc
shot_program shots/editor-maximised.png "$folder" wizard_shot.exe max
