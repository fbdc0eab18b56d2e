/*
 * Turns drawing calls in scene units into device pixels through the top of a transform stack, and
 * draws them by one of two routes. With a memory target, shapes other than polygons and slanted
 * lines are written straight into the surface; without one they gather in a mesh that flush()
 * hands to SDL. Whatever draws around the mesh calls flush() first, so shapes batched earlier stay
 * underneath. begin_frame() has to come before any drawing, because it gives the clip stack its
 * bottom entry, and end_frame() draws the rest and drops cached pictures whose images are gone.
 */
#include "platform/render/sdl_canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/render/raster.h"
#include "platform/render/rounded_raster.h"

namespace tavrin::render {

namespace {

bool empty(const SDL_Rect& r) {
  return r.w <= 0 || r.h <= 0;
}

// Rectangles that do not meet give a zero size, not a negative one: x 0 to 10 against x 20 to 25
// gives x0 = 20, x1 = 10 and a width of 0, which empty() recognises.
SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
  int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Rounds the edges, not the size, so neighbours that share an edge share it in pixels too. With x
// 0.4 and w 1.2 the edges 0.4 and 1.6 become 0 and 2, and a rectangle starting at 1.6 begins at
// pixel 2 without a gap or an overlap.
SDL_Rect pixel_rect(const Rect& r) {
  int x0 = int(std::lround(r.x)), y0 = int(std::lround(r.y));
  int x1 = int(std::lround(r.x + r.w)), y1 = int(std::lround(r.y + r.h));
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Lines of a text, split at newlines.
template <class F>
void for_each_line(std::span<const uint32_t> cps, F&& f) {
  size_t start = 0;
  // Running one past the end hands over the last line as well, even an empty one: "a\n" gives "a"
  // and an empty line, and an empty text gives one empty line.
  for (size_t i = 0; i <= cps.size(); ++i) {
    if (i == cps.size() || cps[i] == '\n') {
      f(cps.subspan(start, i - start));
      start = i + 1;
    }
  }
}

}  // namespace

// A memory target in another pixel format is ignored, and the canvas then works as if none had
// been given. The glyph cache is told which route was chosen, so memory_target_ must stay declared
// before glyphs_.
SdlCanvas::SdlCanvas(SDL_Renderer* renderer, std::filesystem::path font_file,
                     SDL_Surface* memory_target)
    : renderer_(renderer),
      memory_target_(memory_target && memory_target->format->format == SDL_PIXELFORMAT_RGBA32
                         ? memory_target
                         : nullptr),
      glyphs_(renderer, std::move(font_file), memory_target_ != nullptr) {}

// The renderer has to outlive the canvas, since SDL_DestroyRenderer frees the renderer's textures
// itself and these pointers would then dangle.
SdlCanvas::~SdlCanvas() {
  for (auto& [key, t] : textures_) SDL_DestroyTexture(t.texture);
}

void SdlCanvas::begin_frame(Vec2 offset, double scale, Vec2 frame_size, std::optional<Rect> only) {
  mesh_.clear();
  transforms_.assign(1, Transform{offset, scale});
  SDL_Rect frame = pixel_rect(Rect{offset.x, offset.y, frame_size.x * scale, frame_size.y * scale});
  // At scale 1.5 and offset 0, an area from x 10 to 15 covers 15 to 22.5 in device pixels, which
  // widens to 14 up to 24.
  if (only) {
    // Whole pixels around the area, so that its edges are drawn anew too.
    const int x0 = int(std::floor(offset.x + only->x * scale)) - 1;
    const int y0 = int(std::floor(offset.y + only->y * scale)) - 1;
    const int x1 = int(std::ceil(offset.x + (only->x + only->w) * scale)) + 1;
    const int y1 = int(std::ceil(offset.y + (only->y + only->h) * scale)) + 1;
    const SDL_Rect area{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    SDL_Rect both{};
    // Without an overlap the clip becomes an empty rectangle, at which the drawing methods return
    // early.
    if (!SDL_IntersectRect(&frame, &area, &both)) both = {frame.x, frame.y, 0, 0};
    frame = both;
  }
  // This bottom entry stays for the whole frame, as pop_clip() refuses to remove it, so
  // clips_.back() remains valid.
  clips_.assign(1, frame);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  apply_clip();
}

void SdlCanvas::end_frame() {
  flush();
  // Pictures nobody holds any more give their textures back.
  for (auto it = textures_.begin(); it != textures_.end();) {
    // The caches hold weak references and do not keep an image alive, so a texture whose image has
    // died waits until here to be freed.
    if (it->second.image.expired()) {
      SDL_DestroyTexture(it->second.texture);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
  std::erase_if(pictures_, [](const auto& entry) { return entry.second.image.expired(); });
}

Rect SdlCanvas::to_device(const Rect& r) const {
  Vec2 p = to_device(Vec2{r.x, r.y});
  return {p.x, p.y, r.w * top().scale, r.h * top().scale};
}

// Glyphs exist in whole pixel sizes only: 13 at scale 1.5 is 19.5 and becomes 20. The lower bound
// of 1 keeps tiny text from asking for size 0.
int SdlCanvas::pixel_size(double size) const {
  return std::max(1, int(std::lround(size * top().scale)));
}

// Draws the batch under the clip in force, so it must run before that clip changes. The memory
// route passes the clip along; the other relies on the one apply_clip() gave the renderer.
void SdlCanvas::flush() {
  if (mesh_.empty()) return;
  const auto& v = mesh_.vertices();
  const auto& i = mesh_.indices();
  if (memory_target_) {
    SDL_RenderFlush(renderer_);  // earlier glyphs and pictures land first
    rasterize(memory_target_, clips_.back(), v, i);
  } else {
    SDL_RenderGeometry(renderer_, nullptr, v.data(), int(v.size()), i.data(), int(i.size()));
  }
  mesh_.clear();
}

// An empty clip is not passed on and the renderer keeps its former one. That does no harm because
// the drawing methods test clips_.back() themselves before they add anything.
void SdlCanvas::apply_clip() {
  if (clips_.empty()) {
    SDL_RenderSetClipRect(renderer_, nullptr);
  } else if (!empty(clips_.back())) {
    SDL_RenderSetClipRect(renderer_, &clips_.back());
  }
}

// Fills the current clip only, where SDL_RenderClear would ignore it and wipe the whole target.
// Blending is off for this one call so that the colour replaces what is there, alpha included, and
// goes back on for the drawing that follows.
void SdlCanvas::clear(Color c) {
  if (empty(clips_.back())) return;
  flush();
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderFillRect(renderer_, &clips_.back());
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlCanvas::fill_rect(const Rect& r, Color c) {
  fill_rounded_rect(r, 0, c);
}

void SdlCanvas::fill_rounded_rect(const Rect& r, double radius, Color c) {
  if (empty(clips_.back())) return;
  if (memory_target_) {
    // Polygons and slanted lines may still wait in the mesh, and writing to the surface before
    // they land would put this shape beneath them.
    flush();
    fill_rounded_rect_into(memory_target_, clips_.back(), to_device(r), radius * top().scale, c);
    return;
  }
  mesh_.fill_rounded_rect(to_device(r), radius * top().scale, c);
}

void SdlCanvas::stroke_rounded_rect(const Rect& r, double radius, double width, Color c) {
  if (empty(clips_.back())) return;
  if (memory_target_) {
    flush();
    stroke_rounded_rect_into(memory_target_, clips_.back(), to_device(r), radius * top().scale,
                             width * top().scale, c);
    return;
  }
  mesh_.stroke_rounded_rect(to_device(r), radius * top().scale, width * top().scale, c);
}

void SdlCanvas::line(Vec2 a, Vec2 b, double width, Color c) {
  if (empty(clips_.back())) return;
  Vec2 p = to_device(a), q = to_device(b);
  double w = width * top().scale;
  if (memory_target_ && (p.x == q.x || p.y == q.y) && !(p == q) && w > 0 && c.a > 0) {
    // Strings and bars run straight along an axis: a rectangle with the same soft edges, rows of
    // solid pixels instead of long thin triangles.
    if (w < 1) {
      // A line thinner than a pixel is drawn one pixel wide and fainter instead: width 0.4 with
      // alpha 200 becomes width 1 with alpha 80.
      c = c.with_alpha(uint8_t(std::lround(std::clamp(w, 0.0, 1.0) * c.a)));
      w = 1;
    }
    // The width is centred on the line: from (10, 0) to (10, 50) with w = 2 gives the rectangle x
    // 9, y 0, 2 wide and 50 high.
    Rect r = p.x == q.x ? Rect{p.x - w / 2, std::min(p.y, q.y), w, std::abs(q.y - p.y)}
                        : Rect{std::min(p.x, q.x), p.y - w / 2, std::abs(q.x - p.x), w};
    flush();
    fill_rounded_rect_into(memory_target_, clips_.back(), r, 0, c);
    return;
  }
  mesh_.line(p, q, w, c);
}

void SdlCanvas::fill_circle(Vec2 center, double radius, Color c) {
  if (empty(clips_.back())) return;
  if (memory_target_) {
    flush();
    Vec2 d = to_device(center);
    double rr = radius * top().scale;
    // A circle is a square whose corner radius is half its side: centre (50, 40) and radius 10
    // give x 40, y 30, side 20.
    fill_rounded_rect_into(memory_target_, clips_.back(), {d.x - rr, d.y - rr, 2 * rr, 2 * rr}, rr,
                           c);
    return;
  }
  mesh_.fill_circle(to_device(center), radius * top().scale, c);
}

void SdlCanvas::stroke_circle(Vec2 center, double radius, double width, Color c) {
  if (empty(clips_.back())) return;
  if (memory_target_) {
    flush();
    Vec2 d = to_device(center);
    double rr = radius * top().scale;
    stroke_rounded_rect_into(memory_target_, clips_.back(), {d.x - rr, d.y - rr, 2 * rr, 2 * rr},
                             rr, width * top().scale, c);
    return;
  }
  mesh_.stroke_circle(to_device(center), radius * top().scale, width * top().scale, c);
}

// Polygons have no direct route into memory. They are batched in both modes and reach the surface
// when flush() rasterizes the mesh.
void SdlCanvas::fill_polygon(std::span<const Vec2> points, Color c) {
  if (empty(clips_.back())) return;
  points_.clear();
  for (Vec2 p : points) points_.push_back(to_device(p));
  mesh_.fill_polygon(points_, c);
}

// The same shape as a filled rectangle with a wider fade. The fade is at least one pixel, so a
// blur of 0.2 at scale 2 still gives an ordinary soft edge.
void SdlCanvas::shadow(const Rect& r, double radius, double blur, Color c) {
  if (empty(clips_.back())) return;
  if (memory_target_) {
    flush();
    fill_rounded_rect_into(memory_target_, clips_.back(), to_device(r), radius * top().scale, c,
                           std::max(1.0, blur * top().scale));
    return;
  }
  mesh_.fill_rounded_rect(to_device(r), radius * top().scale, c, std::max(1.0, blur * top().scale));
}

void SdlCanvas::text(std::string_view utf8, Vec2 pos, double size, Color c, Align align) {
  if (empty(clips_.back()) || utf8.empty() || c.a == 0) return;
  int px = pixel_size(size);
  int line_h = glyphs_.line_height(px);
  if (line_h == 0) return;
  flush();
  // blend_mask() writes to the surface directly, so what SDL still has queued must land before it.
  if (memory_target_) SDL_RenderFlush(renderer_);
  decode_utf8(utf8, codepoints_);
  const auto& cps = codepoints_;
  Vec2 origin = to_device(pos);
  // Rounded once, and line_h is whole, so each line starts on a whole pixel row.
  double y = std::round(origin.y);
  for_each_line(cps, [&](std::span<const uint32_t> line) {
    double x = origin.x;
    if (align != Align::Left) {
      int w = glyphs_.width(px, line);
      x -= align == Align::Center ? w / 2.0 : w;
    }
    int pen = int(std::lround(x));
    for (size_t i = 0; i < line.size(); ++i) {
      const GlyphCache::Glyph* g = glyphs_.glyph(px, line[i]);
      if (!g) return;
      if (i > 0) pen += glyphs_.kerning(px, line[i - 1], line[i]);
      // A glyph with neither coverage nor a texture draws nothing and only moves the pen.
      if (memory_target_ && !g->coverage.empty()) {
        blend_mask(memory_target_, clips_.back(), pen - g->origin_x, int(y), g->width, g->height,
                   g->coverage.data(), SDL_Color{c.r, c.g, c.b, c.a});
      } else if (g->texture) {
        SDL_SetTextureColorMod(g->texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(g->texture, c.a);
        SDL_Rect dst{pen - g->origin_x, int(y), g->width, g->height};
        SDL_RenderCopy(renderer_, g->texture, nullptr, &dst);
      }
      pen += g->advance;
    }
    y += line_h;
  });
}

// Measures at the pixel size text() draws with and divides by the scale afterwards, so the result
// fits the drawn text: two lines of 24 pixels at scale 1.5 are 32 units high. An empty text counts
// as one line.
Vec2 SdlCanvas::measure_text(std::string_view utf8, double size) {
  int px = pixel_size(size);
  double scale = top().scale > 0 ? top().scale : 1;
  int line_h = glyphs_.line_height(px);
  if (line_h == 0) return {};
  decode_utf8(utf8, codepoints_);
  const auto& cps = codepoints_;
  int width = 0, lines = 0;
  for_each_line(cps, [&](std::span<const uint32_t> line) {
    width = std::max(width, glyphs_.width(px, line));
    ++lines;
  });
  return {width / scale, lines * line_h / scale};
}

// Textures are found by the image's address, which can be reused once an image is freed. The weak
// reference tells whether the entry still belongs to this image. A failed creation is not stored,
// so the next call tries again.
SDL_Texture* SdlCanvas::texture_for(const ImagePtr& img) {
  auto it = textures_.find(img.get());
  if (it != textures_.end()) {
    if (it->second.image.lock() == img) return it->second.texture;
    SDL_DestroyTexture(it->second.texture);  // the address now holds another picture
    textures_.erase(it);
  }
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                     img->width, img->height);
  if (!t) return nullptr;
  SDL_UpdateTexture(t, nullptr, img->rgba.data(), img->width * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  textures_.emplace(img.get(), CachedTexture{img, t});
  return t;
}

// The entry is kept for see-through pictures too, so is_opaque() is asked once per cached picture.
// The returned pointer is good until the entry is erased, by end_frame() or when its address is
// reused.
ScaledPicture* SdlCanvas::picture_for(const ImagePtr& img) {
  auto it = pictures_.find(img.get());
  if (it != pictures_.end() && it->second.image.lock() != img) {
    pictures_.erase(it);  // the address now holds another picture
    it = pictures_.end();
  }
  if (it == pictures_.end()) {
    it = pictures_.emplace(img.get(), CachedPicture{img, is_opaque(*img), {}}).first;
  }
  return it->second.opaque ? &it->second.scaled : nullptr;
}

void SdlCanvas::image(const ImagePtr& img, const Rect& dst, Color tint) {
  if (empty(clips_.back()) || !img || img->width <= 0 || img->height <= 0 || tint.a == 0) return;
  flush();
  Rect d = to_device(dst);
  SDL_FRect fd{float(d.x), float(d.y), float(d.w), float(d.h)};
  // The direct blit takes no tint, so tinted pictures and see-through ones go through a texture.
  if (memory_target_ && tint == Color{255, 255, 255, 255}) {
    if (ScaledPicture* picture = picture_for(img)) {
      // Whole pixels as the software renderer takes them (truncated).
      SDL_RenderFlush(renderer_);
      picture->draw(memory_target_, clips_.back(), *img,
                    SDL_Rect{int(fd.x), int(fd.y), int(fd.w), int(fd.h)});
      return;
    }
  }
  SDL_Texture* t = texture_for(img);
  if (!t) return;
  SDL_SetTextureColorMod(t, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(t, tint.a);
  SDL_RenderCopyF(renderer_, t, nullptr, &fd);
}

// The offset is in the units of the enclosing transform. Inside offset (10, 0) and scale 2,
// pushing (5, 0) and 3 gives offset (20, 0) and scale 6, so x 1 lands at 26.
void SdlCanvas::push_transform(Vec2 offset, double scale) {
  transforms_.push_back(Transform{to_device(offset), top().scale * scale});
}

void SdlCanvas::pop_transform() {
  if (transforms_.size() > 1) transforms_.pop_back();
}

void SdlCanvas::push_clip(const Rect& r) {
  // Shapes batched so far belong to the old clip and must be drawn before it changes.
  flush();
  // Intersecting means a nested clip can narrow the area but not widen it. It is fixed in device
  // pixels here, so later transforms do not move it.
  clips_.push_back(intersect(clips_.back(), pixel_rect(to_device(r))));
  apply_clip();
}

void SdlCanvas::pop_clip() {
  if (clips_.size() <= 1) return;
  flush();
  clips_.pop_back();
  apply_clip();
}

}  // namespace tavrin::render
