// The pictures of the main window's bottom bar, drawn one character a pixel.
#include "editor/Glyphs.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace editor {

namespace {

const std::vector<std::pair<char, uint32_t>> kPalette = {
    {'K', 0xFF27384A},                     // outline
    {'B', 0xFF2F6DB5},                     // disk blue
    {'W', 0xFFFFFFFF}, {'S', 0xFFC4CCD4},  // label white, shutter silver
    {'G', 0xFF8C9AA8},                     // ruled lines
    {'Y', 0xFFF2C94C}, {'O', 0xFFC08A1E},  // folder
    {'R', 0xFFD83A34}, {'r', 0xFF8E1E1A},  // red cross
    {'P', 0xFFF39C32}, {'p', 0xFF6B4A2B},  // pencil and its tip
};

}  // namespace

ui::Picture AdvancedGlyph() {
  return ui::Picture::FromCharGrid(
      {
          "KKKKKKKKKK......",
          "KWWWWWWWWKK.....",
          "KWGGGGGWWKWK....",
          "KWWWWWWWWKKKK...",
          "KWGGGGGGGGWWK...",
          "KWWWWWWWWWWWK...",
          "KWGGGGGGGGWWK..P",
          "KWWWWWWWWWWWK.PP",
          "KWGGGGGGGWWWKPP.",
          "KWWWWWWWWWWPPP..",
          "KWGGGGGGWWPPPK..",
          "KWWWWWWWWPPPWK..",
          "KWWWWWWWppPWWK..",
          "KWWWWWWWpWWWWK..",
          "KKKKKKKKKKKKKK..",
      },
      kPalette);
}

ui::Picture SaveGlyph() {
  return ui::Picture::FromCharGrid(
      {
          "KKKKKKKKKKKKKK..",
          "KBBWWWWWWWWBBBK.",
          "KBBWWWWWWWWBBBBK",
          "KBBWGGGGGGWBBBBK",
          "KBBWWWWWWWWBBBBK",
          "KBBWGGGGGGWBBBBK",
          "KBBWWWWWWWWBBBBK",
          "KBBBBBBBBBBBBBBK",
          "KBBBBBBBBBBBBBBK",
          "KBBBSSSSSSSSBBBK",
          "KBBBSSKKSSSSBBBK",
          "KBBBSSKKSSSSBBBK",
          "KBBBSSKKSSSSBBBK",
          "KBBBSSSSSSSSBBBK",
          "KKKKKKKKKKKKKKKK",
      },
      kPalette);
}

ui::Picture OpenGlyph() {
  return ui::Picture::FromCharGrid(
      {
          "................",
          ".KKKKK..........",
          "KOYYYOK.........",
          "KOYYYYOKKKKKKK..",
          "KOYYYYYYYYYYYOK.",
          "KOYYYYYYYYYYYOK.",
          "KOYYKKKKKKKKKKKK",
          "KOYKYYYYYYYYYYYK",
          "KOYKYYYYYYYYYYOK",
          "KOKYYYYYYYYYYYK.",
          "KOKYYYYYYYYYYOK.",
          "KKYYYYYYYYYYYK..",
          "KKYYYYYYYYYYYK..",
          "KKKKKKKKKKKKKK..",
      },
      kPalette);
}

ui::Picture ClearGlyph() {
  return ui::Picture::FromCharGrid(
      {
          "................",
          ".rr.........rr..",
          "rRRr.......rRRr.",
          "rRRRr.....rRRRr.",
          ".rRRRr...rRRRr..",
          "..rRRRr.rRRRr...",
          "...rRRRrRRRr....",
          "....rRRRRRr.....",
          "....rRRRRRr.....",
          "...rRRRrRRRr....",
          "..rRRRr.rRRRr...",
          ".rRRRr...rRRRr..",
          "rRRRr.....rRRRr.",
          "rRRr.......rRRr.",
          ".rr.........rr..",
      },
      kPalette);
}

}  // namespace editor
