#include "app/graph/GdiSurface.h"

#include <algorithm>
#include <cstring>

namespace gdi {
namespace {

// Floor and ceiling of n / d for d > 0.
int64_t floorDiv(int64_t n, int64_t d) { return n >= 0 ? n / d : -((-n + d - 1) / d); }
int64_t ceilDiv(int64_t n, int64_t d) { return n >= 0 ? (n + d - 1) / d : -((-n) / d); }

// Clips a block transfer to both surfaces; false when nothing is left.
bool clipBlock(const QImage& dst, int& dx, int& dy, int& w, int& h, const QImage& src, int& sx,
               int& sy) {
  if (w <= 0 || h <= 0) return false;
  // A start before the surface's edge moves both starts on and shortens the
  // block by as much.
  const auto clipStart = [](int& start, int& other, int& size) {
    if (start >= 0) return;
    size += start;
    other -= start;
    start = 0;
  };
  clipStart(dx, sx, w);
  clipStart(dy, sy, h);
  clipStart(sx, dx, w);
  clipStart(sy, dy, h);
  w = std::min({w, dst.width() - dx, src.width() - sx});
  h = std::min({h, dst.height() - dy, src.height() - sy});
  return w > 0 && h > 0;
}

}  // namespace

namespace {

QImage unfilledSurface(int width, int height) {
  return QImage(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
}

}  // namespace

QImage makeSurface(int width, int height) {
  QImage image = unfilledSurface(width, height);
  image.fill(White);
  return image;
}

QImage resizedSurface(const QImage& old, int width, int height) {
  QImage image = unfilledSurface(width, height);
  const int keepW = old.isNull() ? 0 : std::min(image.width(), old.width());
  const int keepH = old.isNull() ? 0 : std::min(image.height(), old.height());
  if (keepW > 0 && keepH > 0) bitBlt(image, 0, 0, keepW, keepH, old, 0, 0);
  fillRect(image, keepW, 0, image.width() - keepW, keepH, White);
  fillRect(image, 0, keepH, image.width(), image.height() - keepH, White);
  return image;
}

void bitBlt(QImage& dst, int dx, int dy, int w, int h, const QImage& src, int sx, int sy) {
  if (!clipBlock(dst, dx, dy, w, h, src, sx, sy)) return;
  const bool same = &dst == &src || dst.constBits() == src.constBits();
  const size_t bytes = static_cast<size_t>(w) * 4;
  if (same && dy > sy) {
    for (int r = h - 1; r >= 0; --r)
      std::memmove(dst.scanLine(dy + r) + dx * 4, dst.constScanLine(sy + r) + sx * 4, bytes);
  } else if (same) {
    for (int r = 0; r < h; ++r)
      std::memmove(dst.scanLine(dy + r) + dx * 4, dst.constScanLine(sy + r) + sx * 4, bytes);
  } else {
    for (int r = 0; r < h; ++r)
      std::memcpy(dst.scanLine(dy + r) + dx * 4, src.constScanLine(sy + r) + sx * 4, bytes);
  }
}

void bitBltAnd(QImage& dst, int dx, int dy, int w, int h, const QImage& src, int sx, int sy) {
  if (!clipBlock(dst, dx, dy, w, h, src, sx, sy)) return;
  // Copy the source first so that an overlapping block reads unchanged pixels.
  QImage block = src.copy(sx, sy, w, h);
  for (int r = 0; r < h; ++r) {
    auto* d = reinterpret_cast<QRgb*>(dst.scanLine(dy + r)) + dx;
    const auto* s = reinterpret_cast<const QRgb*>(block.constScanLine(r));
    for (int c = 0; c < w; ++c) d[c] = (d[c] & s[c]) | 0xFF000000u;
  }
}

void fillRect(QImage& dst, int x, int y, int w, int h, QRgb color) {
  int x1 = std::min(x + w, dst.width());
  int y1 = std::min(y + h, dst.height());
  x = std::max(x, 0);
  y = std::max(y, 0);
  if (x >= x1 || y >= y1) return;
  for (int r = y; r < y1; ++r) {
    auto* line = reinterpret_cast<QRgb*>(dst.scanLine(r));
    std::fill(line + x, line + x1, color | 0xFF000000u);
  }
}

void whiteness(QImage& dst, int x, int y, int w, int h) { fillRect(dst, x, y, w, h, White); }

void Dc::setPixel(int32_t x, int32_t y, QRgb color) {
  if (!surface_ || x < 0 || y < 0 || x >= surface_->width() || y >= surface_->height()) return;
  reinterpret_cast<QRgb*>(surface_->scanLine(y))[x] = color | 0xFF000000u;
}

void Dc::dot(int32_t x, int32_t y, int width, QRgb color) {
  if (width <= 1) {
    setPixel(x, y, color);
    return;
  }
  // Pixels whose centre lies within the pen's radius.
  const int r = width / 2;
  const int64_t r2x4 = static_cast<int64_t>(width) * width;  // (2 * radius)^2
  for (int dy = -r; dy <= r; ++dy)
    for (int dx = -r; dx <= r; ++dx)
      if (4 * (dx * dx + dy * dy) <= r2x4) setPixel(x + dx, y + dy, color);
}

void Dc::lineTo(int32_t x, int32_t y) {
  line(x_, y_, x, y);
  x_ = x;
  y_ = y;
}

void Dc::line(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  if (!surface_) return;
  const int64_t W = surface_->width();
  const int64_t H = surface_->height();
  if (W <= 0 || H <= 0) return;
  const int64_t dx = x1 - x0;
  const int64_t dy = y1 - y0;
  const int64_t adx = dx < 0 ? -dx : dx;
  const int64_t ady = dy < 0 ? -dy : dy;
  if (adx == 0 && ady == 0) return;
  if (dx == 0 && style_ == PenStyle::Solid && x0 >= 0 && x0 < W) {
    // A solid vertical line, the trace's most common one: the rows from y0
    // towards y1, y1 left out, cut to the picture.
    const int64_t top = dy > 0 ? std::max<int64_t>(y0, 0) : std::max<int64_t>(y1 + 1, 0);
    const int64_t bottom = dy > 0 ? std::min<int64_t>(y1 - 1, H - 1) : std::min<int64_t>(y0, H - 1);
    if (top > bottom) return;
    auto* pixels = reinterpret_cast<QRgb*>(writableBits());
    const qsizetype row = surface_->bytesPerLine() / 4;
    QRgb* at = pixels + static_cast<qsizetype>(top) * row + x0;
    for (int64_t y = top; y <= bottom; ++y, at += row) *at = color_;
    return;
  }
  const int64_t sx = dx < 0 ? -1 : 1;
  const int64_t sy = dy < 0 ? -1 : 1;
  const bool xMajor = adx >= ady;
  // Pixel k (0 <= k < len) of the line: the major coordinate moves by k, the
  // minor one by m(k) = floor((2 k minor + major) / (2 major)).
  const int64_t major = xMajor ? adx : ady;
  const int64_t minor = xMajor ? ady : adx;
  const int64_t a0 = xMajor ? x0 : y0;  // major start
  const int64_t b0 = xMajor ? y0 : x0;  // minor start
  const int64_t sa = xMajor ? sx : sy;
  const int64_t sb = xMajor ? sy : sx;
  const int64_t aLimit = xMajor ? W : H;
  const int64_t bLimit = xMajor ? H : W;

  int64_t kLo = 0;
  int64_t kHi = major - 1;
  // A line with both ends on the picture stays on it; any other is cut to the
  // pixels that fall on it.
  const bool inside =
      x0 >= 0 && x0 < W && x1 >= 0 && x1 < W && y0 >= 0 && y0 < H && y1 >= 0 && y1 < H;
  if (!inside) {
    // The major coordinate within 0..aLimit-1.
    if (sa > 0) {
      kLo = std::max(kLo, -a0);
      kHi = std::min(kHi, aLimit - 1 - a0);
    } else {
      kLo = std::max(kLo, a0 - (aLimit - 1));
      kHi = std::min(kHi, a0);
    }
    // The minor offset m within mLo..mHi.
    const int64_t mLo = sb > 0 ? -b0 : b0 - (bLimit - 1);
    const int64_t mHi = sb > 0 ? bLimit - 1 - b0 : b0;
    if (minor == 0) {
      if (0 < mLo || 0 > mHi) return;
    } else {
      kLo = std::max(kLo, ceilDiv(2 * major * mLo - major, 2 * minor));
      kHi = std::min(kHi, ceilDiv(2 * major * (mHi + 1) - major, 2 * minor) - 1);
    }
  }
  if (kLo > kHi) return;

  uchar* bits = writableBits();
  const qsizetype bpl = surface_->bytesPerLine();
  const QRgb color = color_;
  const bool dotted = style_ == PenStyle::Dot;
  // m(k) is kept as a whole part and a remainder of the division by
  // 2 major, so each step adds instead of dividing; the pixel's address moves
  // with it.
  const int64_t den = 2 * major;
  const int64_t num0 = 2 * kLo * minor + major;
  int64_t m = minor == 0 || kLo == 0 ? 0 : floorDiv(num0, den);
  int64_t rem = minor == 0 ? 0 : num0 - m * den;
  const int64_t step2 = 2 * minor;
  const int64_t a = a0 + sa * kLo;
  const int64_t b = b0 + sb * m;
  const int64_t px = xMajor ? a : b;
  const int64_t py = xMajor ? b : a;
  auto* pixels = reinterpret_cast<QRgb*>(bits);
  const qsizetype row = bpl / 4;
  qsizetype at = static_cast<qsizetype>(py * row + px);
  const qsizetype majorStep = xMajor ? sa : sa * row;
  const qsizetype minorStep = xMajor ? sb * row : sb;
  int phase = static_cast<int>(kLo % 6);
  for (int64_t k = kLo; k <= kHi; ++k) {
    if (!dotted || phase < 3) pixels[at] = color;
    if (++phase == 6) phase = 0;
    at += majorStep;
    rem += step2;
    if (rem >= den) {
      rem -= den;
      at += minorStep;
    }
  }
}

Dc::Raster Dc::raster() {
  Raster r;
  if (!surface_ || surface_->depth() != 32 || surface_->width() <= 0 || surface_->height() <= 0)
    return r;
  r.pixels = reinterpret_cast<QRgb*>(writableBits());
  r.row = surface_->bytesPerLine() / 4;
  r.width = surface_->width();
  r.height = surface_->height();
  return r;
}

uchar* Dc::writableBits() {
  // The pixels are taken once per context; again only when the picture was
  // replaced or shared meanwhile, so a copy taken between two lines keeps
  // what it saw.
  if (!bits_ || surface_->constBits() != bits_ || !surface_->isDetached()) bits_ = surface_->bits();
  return bits_;
}

}  // namespace gdi
