#pragma once

// Text as textures of single glyphs, one set per pixel size, made on first use. Text is drawn
// glyph by glyph with the font's kerning, so any text the user types costs no new texture once
// its letters have been seen.

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tavrin::render {

// UTF-8 to code points; a broken sequence becomes U+FFFD.
std::vector<uint32_t> decode_utf8(std::string_view utf8);
// The same into `out` (cleared first), reusing its storage.
void decode_utf8(std::string_view utf8, std::vector<uint32_t>& out);

class GlyphCache {
 public:
  struct Glyph {
    SDL_Texture* texture = nullptr;  // white on transparent; nullptr for blank glyphs
    std::vector<uint8_t> coverage;   // width * height, for drawing into memory
    int width = 0;
    int height = 0;
    int origin_x = 0;  // pixels left of the pen position the texture starts
    int advance = 0;
  };

  // With `coverage_only` glyphs keep their coverage in memory instead of a texture.
  GlyphCache(SDL_Renderer* renderer, std::filesystem::path font_file, bool coverage_only = false);
  ~GlyphCache();
  GlyphCache(const GlyphCache&) = delete;
  GlyphCache& operator=(const GlyphCache&) = delete;

  // False when the font file does not open; text then draws nothing and measures zero.
  bool available();
  // Line height in pixels at a pixel size.
  int line_height(int pixel_size);
  const Glyph* glyph(int pixel_size, uint32_t codepoint);
  // Kerning between two neighbours, in pixels.
  int kerning(int pixel_size, uint32_t left, uint32_t right);
  // Width in pixels of a line of text.
  int width(int pixel_size, std::span<const uint32_t> codepoints);

 private:
  TTF_Font* font(int pixel_size);

  SDL_Renderer* renderer_;
  std::filesystem::path font_file_;
  bool coverage_only_;
  bool failed_ = false;
  bool ttf_started_ = false;
  std::map<int, TTF_Font*> fonts_;
  std::unordered_map<uint64_t, Glyph> glyphs_;
  std::unordered_map<uint64_t, int> kerning_;  // by size and both code points, asked once
};

}  // namespace tavrin::render
