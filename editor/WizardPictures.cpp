// The wizard page's pictures, drawn pixel by pixel.
#include "editor/WizardPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace editor {

namespace {

uint32_t Argb(int a, int r, int g, int b) {
  auto c = [](int v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
  return c(a) << 24 | c(r) << 16 | c(g) << 8 | c(b);
}

// Distance from a point to a segment, in pixels.
double SegmentDistance(double px, double py, double ax, double ay, double bx, double by) {
  double dx = bx - ax, dy = by - ay;
  double t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// Coverage of a shape edge at signed distance d (negative inside): soft by a pixel.
int Cover(double d) {
  return static_cast<int>(std::clamp(0.5 - d, 0.0, 1.0) * 255);
}

}  // namespace

ui::Picture StepButtonPicture() {
  constexpr int w = 48, h = 20;
  constexpr double radius = 5;
  std::vector<uint32_t> pixels(w * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      double px = x + 0.5, py = y + 0.5;
      // Rounded rectangle: distance to the inner rectangle minus the radius.
      double qx = std::max({radius - px, px - (w - radius), 0.0});
      double qy = std::max({radius - py, py - (h - radius), 0.0});
      double d = std::hypot(qx, qy) - radius;
      int alpha = Cover(d);
      if (alpha == 0) continue;
      // A green that darkens downwards, a darker rim and a light top edge.
      int shade = 40 * y / h;
      int r = 70 - shade, g = 170 - shade, b = 80 - shade;
      if (d > -1.5) r -= 30, g -= 60, b -= 30;
      if (y == 1 && d < -1.5) r += 60, g += 50, b += 60;
      // The arrow: a shaft and a head, white.
      double arrow = std::min(SegmentDistance(px, py, 15, 10, 30, 10) - 1.6,
                              std::min(SegmentDistance(px, py, 26, 5, 32, 10),
                                       SegmentDistance(px, py, 26, 15, 32, 10)) -
                                  1.6);
      int white = Cover(arrow);
      r += (255 - r) * white / 255;
      g += (255 - g) * white / 255;
      b += (255 - b) * white / 255;
      pixels[y * w + x] = Argb(alpha, r, g, b);
    }
  }
  return ui::Picture::FromPixels(w, h, pixels);
}

ui::Picture FightPicture() {
  constexpr int size = 72;
  constexpr double c = size / 2.0;
  std::vector<uint32_t> pixels(size * size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      double px = x + 0.5, py = y + 0.5;
      double fromCentre = std::hypot(px - c, py - c);
      int alpha = Cover(fromCentre - 30);
      if (alpha == 0) continue;
      // The shield: a blue disc lit from the top left, with a gold rim.
      double light = ((c - px) + (c - py)) / 60.0;
      int r = static_cast<int>(40 + 30 * light), g = static_cast<int>(100 + 40 * light),
          b = static_cast<int>(170 + 40 * light);
      if (fromCentre > 26) r = 220, g = 170, b = 60;
      // Two swords crossing: steel blades, dark hilts.
      auto sword = [&](double ax, double ay, double bx, double by, double hx, double hy, double gx1,
                       double gy1, double gx2, double gy2) {
        double blade = SegmentDistance(px, py, ax, ay, bx, by) - 2.2;
        double guard = SegmentDistance(px, py, gx1, gy1, gx2, gy2) - 1.8;
        double grip = SegmentDistance(px, py, bx, by, hx, hy) - 1.8;
        if (Cover(blade) > 128) r = 225, g = 230, b = 238;
        if (Cover(guard) > 128 || Cover(grip) > 128) r = 90, g = 60, b = 30;
      };
      sword(16, 16, 48, 48, 56, 56, 42, 54, 54, 42);
      sword(56, 16, 24, 48, 16, 56, 18, 42, 30, 54);
      pixels[y * size + x] = Argb(alpha, r, g, b);
    }
  }
  return ui::Picture::FromPixels(size, size, pixels);
}

}  // namespace editor
