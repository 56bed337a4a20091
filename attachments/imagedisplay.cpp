#include "attachments/imagedisplay.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <jpeglib.h>

#include "platform/qtext.h"

// ---- TImageDisplay ----

TImageDisplay::TImageDisplay(QWidget* parent) : QWidget(parent) {}

void TImageDisplay::setPicture(const QImage& picture) {
  picture_ = picture;
  scaled_ = QPixmap();
  update();
}

void TImageDisplay::paintEvent(QPaintEvent*) {
  if (picture_.isNull() || width() <= 0 || height() <= 0) return;
  const QSize target = picture_.size().scaled(size(), Qt::KeepAspectRatio);
  if (target.isEmpty()) return;
  // Scaling a scanned page takes a while: done once per size, not at every paint.
  if (scaled_.size() != target)
    scaled_ = QPixmap::fromImage(picture_.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  QPainter painter(this);
  painter.drawPixmap((width() - target.width()) / 2, (height() - target.height()) / 2, scaled_);
}

// ---- JPEG decoding ----

namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps back
// into decodeJpeg. Only plain C objects live across that jump.
struct JpegErrors {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void jpegErrorExit(j_common_ptr info) {
  auto* errors = reinterpret_cast<JpegErrors*>(info->err);
  (*info->err->format_message)(info, errors->message);
  std::longjmp(errors->jump, 1);
}

void jpegQuiet(j_common_ptr) {}  // warnings (a truncated file, say) show what could be read

// The error manager that jumps back to the caller's setjmp with the message.
jpeg_error_mgr* jpegErrorManager(JpegErrors& errors) {
  jpeg_error_mgr* manager = jpeg_std_error(&errors.manager);
  manager->error_exit = jpegErrorExit;
  manager->output_message = jpegQuiet;
  errors.message[0] = '\0';
  return manager;
}

struct DecodedJpeg {
  int width = 0;  // as decoded
  int height = 0;
  int stride = 0;
  int components = 0;  // 1 grey, 4 RGBX or CMYK
  bool cmyk = false;
  bool invertedCmyk = false;  // Adobe's CMYK, stored inverted
  unsigned char* pixels = nullptr;  // malloc'd, stride by height
};

// Decodes the data at 1/denominator; with headerOnly only the picture's size is read into width
// and height. False with the library's message.
bool decodeJpeg(const unsigned char* data, unsigned long size, int denominator, bool headerOnly, DecodedJpeg* out,
                char* message) {
  jpeg_decompress_struct info;
  JpegErrors errors;
  info.err = jpegErrorManager(errors);
  unsigned char* volatile pixels = nullptr;
  if (setjmp(errors.jump)) {
    std::strncpy(message, errors.message, JMSG_LENGTH_MAX);
    jpeg_destroy_decompress(&info);
    std::free(pixels);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, size);
  jpeg_read_header(&info, TRUE);
  if (headerOnly) {
    out->width = static_cast<int>(info.image_width);
    out->height = static_cast<int>(info.image_height);
    jpeg_destroy_decompress(&info);
    return true;
  }
  info.scale_num = 1;
  info.scale_denom = static_cast<unsigned int>(denominator);
  const bool grey = info.jpeg_color_space == JCS_GRAYSCALE;
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = grey ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_EXT_RGBX;
  info.dct_method = JDCT_ISLOW;
  // The size at this scale is known before anything is decoded: a picture past the bound is
  // refused before its rows (or the library's buffers for them) take any memory.
  jpeg_calc_output_dimensions(&info);
  if (static_cast<unsigned long long>(info.output_width) * info.output_height >
      static_cast<unsigned long long>(kMaxDecodedPixels)) {
    std::snprintf(message, JMSG_LENGTH_MAX, "%s", kImageTooLarge);
    jpeg_destroy_decompress(&info);
    return false;
  }
  // The library's own buffers (a progressive picture keeps every coefficient) stay bounded too.
  info.mem->max_memory_to_use = 512L << 20;
  jpeg_start_decompress(&info);
  const size_t rowBytes = static_cast<size_t>(info.output_width) * static_cast<size_t>(info.output_components);
  const size_t stride = (rowBytes + 3) & ~static_cast<size_t>(3);  // QImage rows are 32-bit aligned
  pixels = static_cast<unsigned char*>(std::malloc(stride * info.output_height));
  if (!pixels) {
    std::snprintf(message, JMSG_LENGTH_MAX, "not enough memory for a picture of %u by %u pixels", info.output_width,
                  info.output_height);
    jpeg_destroy_decompress(&info);
    return false;
  }
  while (info.output_scanline < info.output_height) {
    JSAMPROW rows[8];
    const unsigned int first = info.output_scanline;
    const unsigned int count = std::min(8u, info.output_height - first);
    for (unsigned int i = 0; i < count; ++i) rows[i] = pixels + (first + i) * stride;
    jpeg_read_scanlines(&info, rows, count);
  }
  out->width = static_cast<int>(info.output_width);
  out->height = static_cast<int>(info.output_height);
  out->stride = static_cast<int>(stride);
  out->components = info.output_components;
  out->cmyk = cmyk;
  out->invertedCmyk = cmyk && info.saw_Adobe_marker;
  out->pixels = pixels;
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

QImage imageOf(const DecodedJpeg& d) {
  if (d.cmyk) {
    QImage image(d.width, d.height, QImage::Format_RGB32);
    for (int y = 0; y < d.height; ++y) {
      const unsigned char* in = d.pixels + static_cast<size_t>(y) * static_cast<size_t>(d.stride);
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < d.width; ++x, in += 4) {
        int c = in[0], m = in[1], yellow = in[2], k = in[3];
        if (d.invertedCmyk) c = 255 - c, m = 255 - m, yellow = 255 - yellow, k = 255 - k;
        line[x] = qRgb((255 - c) * (255 - k) / 255, (255 - m) * (255 - k) / 255, (255 - yellow) * (255 - k) / 255);
      }
    }
    std::free(d.pixels);
    return image;
  }
  // The decoded rows become the image's own, freed with it.
  return QImage(d.pixels, d.width, d.height, d.stride,
                d.components == 1 ? QImage::Format_Grayscale8 : QImage::Format_RGBX8888,
                [](void* pixels) { std::free(pixels); }, d.pixels);
}

// Compresses rows of 8-bit samples (1 grey or 3 RGB per pixel); false with the library's message.
bool encodeJpeg(const QImage& rows, bool grey, int quality, unsigned char** out, unsigned long* size, char* message) {
  jpeg_compress_struct info;
  JpegErrors errors;
  info.err = jpegErrorManager(errors);
  if (setjmp(errors.jump)) {
    std::strncpy(message, errors.message, JMSG_LENGTH_MAX);
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, out, size);
  info.image_width = static_cast<JDIMENSION>(rows.width());
  info.image_height = static_cast<JDIMENSION>(rows.height());
  info.input_components = grey ? 1 : 3;
  info.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  info.dct_method = JDCT_ISLOW;
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    // libjpeg reads the row, it does not write it.
    JSAMPROW row = const_cast<JSAMPROW>(rows.constScanLine(static_cast<int>(info.next_scanline)));
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

}  // namespace

namespace jpeg {

bool readSize(const QByteArray& data, QSize& size, std::string* error) {
  DecodedJpeg d;
  char message[JMSG_LENGTH_MAX] = "";
  if (!decodeJpeg(reinterpret_cast<const unsigned char*>(data.constData()), static_cast<unsigned long>(data.size()), 1,
                  true, &d, message)) {
    if (error) *error = message;
    return false;
  }
  size = QSize(d.width, d.height);
  return true;
}

QSize decodedSize(QSize size, int denominator) {
  const int d = std::max(denominator, 1);
  return QSize((size.width() + d - 1) / d, (size.height() + d - 1) / d);
}

QImage decode(const QByteArray& data, int denominator, std::string* error) {
  if (denominator != 1 && denominator != 2 && denominator != 4 && denominator != 8) denominator = 1;
  DecodedJpeg d;
  char message[JMSG_LENGTH_MAX] = "";
  if (!decodeJpeg(reinterpret_cast<const unsigned char*>(data.constData()), static_cast<unsigned long>(data.size()),
                  denominator, false, &d, message)) {
    if (error) *error = message;
    return QImage();
  }
  return imageOf(d);
}

QByteArray encode(const QImage& picture, int quality, std::string* error) {
  if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0) {
    if (error) *error = "there is no picture to compress";
    return {};
  }
  const bool grey = picture.format() == QImage::Format_Grayscale8 || picture.format() == QImage::Format_Grayscale16;
  // 16-bit samples and every other layout become the 8-bit rows libjpeg takes.
  const QImage rows = grey ? picture.convertToFormat(QImage::Format_Grayscale8)
                           : picture.convertToFormat(QImage::Format_RGB888);
  if (rows.isNull()) {
    if (error) *error = "not enough memory to compress the picture";
    return {};
  }
  unsigned char* out = nullptr;
  unsigned long size = 0;
  char message[JMSG_LENGTH_MAX] = "";
  const bool done = encodeJpeg(rows, grey, std::clamp(quality, 1, 100), &out, &size, message);
  QByteArray bytes;
  if (done) bytes = QByteArray(reinterpret_cast<const char*>(out), static_cast<qsizetype>(size));
  std::free(out);
  if (!done && error) *error = message;
  return bytes;
}

}  // namespace jpeg

int jpegDecodeDenominator(int decodeSize, QSize picture, QSize control) {
  switch (decodeSize) {
    case 1: return 1;
    case 2: return 2;
    case 3: return 4;
    case 4: return 8;
    default: break;
  }
  // A control of no size shows nothing: the smallest decode serves it.
  if (control.width() <= 0 || control.height() <= 0) return 8;
  const double ratio = std::max(static_cast<double>(picture.width()) / control.width(),
                                static_cast<double>(picture.height()) / control.height());
  if (ratio <= 1) return 1;
  if (ratio < 3) return 2;
  if (ratio < 5) return 4;
  return 8;
}

bool loadImageFile(TImageDisplay* image, const std::string& path, int decodeSize, bool* reduced) {
  const QString file = toQ(path);
  if (!QFileInfo(file).isFile()) return false;
  const QString suffix = QFileInfo(file).suffix().toLower();
  if (suffix == "jpg" || suffix == "jpeg") {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + path + ": " + fromQ(in.errorString()));
    const QByteArray data = in.readAll();
    std::string error;
    QSize size;
    if (!jpeg::readSize(data, size, &error)) throw std::runtime_error(error);
    // A picture too large at the scale asked for is shown at the first smaller one within the bound.
    int denominator = jpegDecodeDenominator(decodeSize, size, image->size());
    auto pixels = [&size](int d) {
      const QSize at = jpeg::decodedSize(size, d);
      return static_cast<long long>(at.width()) * at.height();
    };
    while (pixels(denominator) > kMaxDecodedPixels && denominator < 8) denominator *= 2;
    if (pixels(denominator) > kMaxDecodedPixels) throw ImageTooLargeError();
    const QImage picture = jpeg::decode(data, denominator, &error);
    if (picture.isNull()) {
      if (error == kImageTooLarge) throw ImageTooLargeError();
      throw std::runtime_error(error);
    }
    if (reduced) *reduced = denominator != 1;
    image->setPicture(picture);
    return true;
  }
  // Other kinds: the size their header claims is checked before any pixel is read.
  QImageReader reader(file);
  const QSize claimed = reader.size();
  if (claimed.isValid() && static_cast<long long>(claimed.width()) * claimed.height() > kMaxDecodedPixels)
    throw ImageTooLargeError();
  const QImage picture = reader.read();
  if (picture.isNull()) throw std::runtime_error("no picture could be read from " + path);
  if (static_cast<long long>(picture.width()) * picture.height() > kMaxDecodedPixels) throw ImageTooLargeError();
  if (reduced) *reduced = false;
  image->setPicture(picture);
  return true;
}
