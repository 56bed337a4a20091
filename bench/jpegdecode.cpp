// Decoding a scanned page of 6000 by 4000 pixels as the document viewer does, at each of the four
// scales libjpeg-turbo offers (full size, half, quarter and eighth). Prints the processor time
// per decode at each scale (the median of several decodes, taken in turns so that other load on
// the machine weighs on every scale alike) and its ratio to the full-size decode.
#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

#include "attachments/imagedisplay.h"
#include "bench/support/benchsupport.h"
#include "processortime.h"

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr int kRounds = 7;

// A page with the detail of a scan: text-like strokes, gradients and sensor noise.
QByteArray scannedPage() {
  QImage page(kWidth, kHeight, QImage::Format_RGB32);
  page.fill(QColor(245, 242, 235));
  {
    QPainter p(&page);
    QLinearGradient shade(0, 0, kWidth, kHeight);
    shade.setColorAt(0, QColor(250, 248, 240));
    shade.setColorAt(1, QColor(215, 210, 200));
    p.fillRect(page.rect(), shade);
    QFont font("DejaVu Sans");
    font.setPixelSize(48);
    p.setFont(font);
    p.setPen(QColor(30, 30, 60));
    for (int line = 0; line < 70; ++line)
      p.drawText(300, 200 + line * 52, "Collection sheet, van 2, Tuesday: sofa, armchair, table, boxes of books");
  }
  std::mt19937 random(59);
  std::uniform_int_distribution<int> noise(-6, 6);
  for (int y = 0; y < kHeight; ++y) {
    auto* line = reinterpret_cast<QRgb*>(page.scanLine(y));
    for (int x = 0; x < kWidth; ++x) {
      const int n = noise(random);
      const QRgb c = line[x];
      line[x] = qRgb(std::clamp(qRed(c) + n, 0, 255), std::clamp(qGreen(c) + n, 0, 255), std::clamp(qBlue(c) + n, 0, 255));
    }
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  page.save(&buffer, "JPG", 50);  // the viewer's default save quality
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  // Offscreen unless a platform is named: the benchmark needs no display.
  bench::Application app(argc, argv);
  std::printf("making a %d by %d JPEG...\n", kWidth, kHeight);
  const QByteArray jpeg = scannedPage();
  std::printf("%.1f MB\n", static_cast<double>(jpeg.size()) / 1e6);
  const int denominators[] = {1, 2, 4, 8};
  std::vector<std::vector<double>> times(4);
  for (int round = 0; round < kRounds; ++round) {
    for (int i = 0; i < 4; ++i) {
      QImage image;
      times[static_cast<size_t>(i)].push_back(processorMilliseconds([&] { image = jpeg::decode(jpeg, denominators[i]); }));
      if (image.width() != (kWidth + denominators[i] - 1) / denominators[i]) {
        std::fprintf(stderr, "decode at 1/%d gave %d by %d\n", denominators[i], image.width(), image.height());
        return 1;
      }
    }
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  const double full = median(times[0]);
  std::printf("%-8s %12s %10s %14s\n", "scale", "picture", "ms/decode", "vs full size");
  const char* names[] = {"full", "half", "quarter", "eighth"};
  for (int i = 0; i < 4; ++i) {
    const double ms = median(times[static_cast<size_t>(i)]);
    std::printf("%-8s %5d x %-5d %10.1f %13.2fx\n", names[i], (kWidth + denominators[i] - 1) / denominators[i],
                (kHeight + denominators[i] - 1) / denominators[i], ms, ms / full);
  }
  return 0;
}
