/*
 * Turns UTF-8 text into code points, and code points into glyphs that SDL_ttf rasterizes once per
 * pixel size and that are then looked up in a map. Glyph and kerning requests that miss their
 * maps, and line heights, go through font(), which starts SDL_ttf on first use and opens the font
 * file at the requested size. A failure there is remembered, and font() returns null from then on.
 * Each glyph holds either a texture or a coverage plane, as chosen at construction.
 */
#include "platform/render/glyph_cache.h"

#include <algorithm>

namespace tavrin::render {

std::vector<uint32_t> decode_utf8(std::string_view s) {
  std::vector<uint32_t> out;
  decode_utf8(s, out);
  return out;
}

void decode_utf8(std::string_view s, std::vector<uint32_t>& out) {
  out.clear();
  // One code point per byte is the upper bound, since each pass consumes at least one byte and
  // pushes one value.
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    auto b = uint8_t(s[i]);
    int extra = 0;
    uint32_t cp = b;
    if (b >= 0x80) {
      if ((b & 0xE0) == 0xC0) {
        extra = 1, cp = b & 0x1F;
      } else if ((b & 0xF0) == 0xE0) {
        extra = 2, cp = b & 0x0F;
      } else if ((b & 0xF8) == 0xF0) {
        extra = 3, cp = b & 0x07;
      } else {
        extra = -1;
      }
    }
    // A sequence cut off by the end of the text fails here before any byte past it is read. E2 82
    // AC gives 2, then 130, then 8364 (U+20AC); E2 82 alone gives two U+FFFD, because a failure
    // skips one byte and 82 cannot start a sequence.
    bool ok = extra >= 0 && i + extra < s.size();
    for (int k = 1; ok && k <= extra; ++k) {
      auto c = uint8_t(s[i + k]);
      ok = (c & 0xC0) == 0x80;
      cp = (cp << 6) | (c & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += extra + 1;
  }
}

GlyphCache::GlyphCache(SDL_Renderer* renderer, std::filesystem::path font_file, bool coverage_only)
    : renderer_(renderer), font_file_(std::move(font_file)), coverage_only_(coverage_only) {}

GlyphCache::~GlyphCache() {
  for (auto& [key, g] : glyphs_)
    if (g.texture) SDL_DestroyTexture(g.texture);
  // Fonts have to be closed before TTF_Quit, and textures go while the renderer, which is not
  // owned here, still exists.
  for (auto& [size, f] : fonts_) TTF_CloseFont(f);
  if (ttf_started_) TTF_Quit();
}

bool GlyphCache::available() {
  return font(16) != nullptr;
}

TTF_Font* GlyphCache::font(int pixel_size) {
  if (failed_) return nullptr;
  if (auto it = fonts_.find(pixel_size); it != fonts_.end()) return it->second;
  if (!ttf_started_) {
    if (TTF_Init() != 0) {
      failed_ = true;
      return nullptr;
    }
    ttf_started_ = true;
  }
  TTF_Font* f = TTF_OpenFont(font_file_.string().c_str(), pixel_size);
  if (!f) {
    failed_ = true;
    return nullptr;
  }
  TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  fonts_.emplace(pixel_size, f);
  return f;
}

int GlyphCache::line_height(int pixel_size) {
  TTF_Font* f = font(pixel_size);
  return f ? TTF_FontHeight(f) : 0;
}

const GlyphCache::Glyph* GlyphCache::glyph(int pixel_size, uint32_t cp) {
  uint64_t key = (uint64_t(pixel_size) << 32) | cp;
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
  TTF_Font* f = font(pixel_size);
  if (!f) return nullptr;
  Glyph g;
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  if (TTF_GlyphMetrics32(f, cp, &minx, &maxx, &miny, &maxy, &advance) == 0) g.advance = advance;
  // A one-glyph surface starts at the glyph's left edge when it reaches left of the pen.
  g.origin_x = std::max(0, -minx);
  if (SDL_Surface* s = TTF_RenderGlyph32_Blended(f, cp, SDL_Color{255, 255, 255, 255})) {
    g.width = s->w;
    g.height = s->h;
    if (coverage_only_) {
      SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
      if (rgba) {
        g.coverage.resize(size_t(g.width) * g.height);
        for (int y = 0; y < g.height; ++y) {
          const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
          // The glyph was rendered in white, so the alpha byte alone is its coverage. Rows are
          // stepped by pitch, which may exceed width * 4.
          for (int x = 0; x < g.width; ++x) g.coverage[size_t(y) * g.width + x] = row[x * 4 + 3];
        }
        SDL_FreeSurface(rgba);
      }
    } else {
      g.texture = SDL_CreateTextureFromSurface(renderer_, s);
      if (g.texture) SDL_SetTextureBlendMode(g.texture, SDL_BLENDMODE_BLEND);
    }
    SDL_FreeSurface(s);
  }
  // A glyph that rendered to nothing is stored too and not tried again. The pointer stays good as
  // the map grows, because unordered_map does not move its elements and none are erased before
  // destruction.
  return &glyphs_.emplace(key, g).first->second;
}

int GlyphCache::kerning(int pixel_size, uint32_t left, uint32_t right) {
  // Code points fit 21 bits each; sizes far fewer than the 22 left.
  const uint64_t key =
      uint64_t(pixel_size) << 42 | uint64_t(left & 0x1FFFFF) << 21 | (right & 0x1FFFFF);
  if (auto it = kerning_.find(key); it != kerning_.end()) return it->second;
  TTF_Font* f = font(pixel_size);
  if (!f) return 0;
  const int k = TTF_GetFontKerningSizeGlyphs32(f, left, right);
  kerning_.emplace(key, k);
  return k;
}

int GlyphCache::width(int pixel_size, std::span<const uint32_t> cps) {
  int w = 0;
  for (size_t i = 0; i < cps.size(); ++i) {
    const Glyph* g = glyph(pixel_size, cps[i]);
    if (!g) return 0;
    // Kerning belongs to a pair, so the first glyph has none.
    if (i > 0) w += kerning(pixel_size, cps[i - 1], cps[i]);
    w += g->advance;
  }
  return w;
}

}  // namespace tavrin::render
