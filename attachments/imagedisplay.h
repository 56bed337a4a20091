#pragma once
// The picture control of the document viewer and the JPEG coding behind it. JPEG files are
// decoded by libjpeg-turbo directly, at full, half, quarter or eighth scale: a scanned page of
// several thousand pixels shown in a viewer of a few hundred is decoded at the scale it needs,
// which is several times faster than decoding it whole and shrinking it.
//
//   TImageDisplay* image = ...;                 // fills the viewer panel
//   loadImageFile(image, path, localOptions.jpegDecodeSize);   // throws when it cannot decode
//   image->picture().size();                    // the picture as decoded
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <stdexcept>
#include <string>

// Shows one picture stretched to the control with its proportions kept, centred.
class TImageDisplay : public QWidget {
  Q_OBJECT
 public:
  explicit TImageDisplay(QWidget* parent = nullptr);

  void setPicture(const QImage& picture);
  void clearPicture() { setPicture(QImage()); }
  // The picture as loaded (at its decoded size); null when there is none.
  const QImage& picture() const { return picture_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage picture_;
  QPixmap scaled_;  // the picture at the size last painted
};

// The most pixels a picture may have as decoded: a file that claims more (a few hundred bytes
// may claim 65,500 by 65,500) is refused before any memory is taken for it.
inline constexpr long long kMaxDecodedPixels = 40'000'000;
inline constexpr const char* kImageTooLarge = "Image too large to show";

// A picture refused by that bound; its text is kImageTooLarge.
class ImageTooLargeError : public std::runtime_error {
 public:
  ImageTooLargeError() : std::runtime_error(kImageTooLarge) {}
};

namespace jpeg {

// The picture's width and height from its header; false with the reason when it is no JPEG.
bool readSize(const QByteArray& data, QSize& size, std::string* error = nullptr);
// The picture's size decoded at 1/denominator (each side rounded up).
QSize decodedSize(QSize size, int denominator);
// The picture decoded at 1/denominator of its size (1, 2, 4 or 8; each side rounded up), as a
// colour or grey image; a null image with the reason when the data is no JPEG that decodes, or
// with kImageTooLarge, before anything is decoded, when it would pass kMaxDecodedPixels.
QImage decode(const QByteArray& data, int denominator, std::string* error = nullptr);
// The picture compressed as a JPEG at that quality (clamped to 1..100): grey pictures as grey,
// any other as colour. An empty result with the reason when it cannot be compressed.
QByteArray encode(const QImage& picture, int quality, std::string* error = nullptr);

}  // namespace jpeg

// The denominator of the decode scale: decode size 1 full size, 2 half, 3 quarter, 4 eighth;
// any other (0, automatic) from the larger of picture width / control width and picture height /
// control height: at most 1 full size, below 3 half, below 5 quarter, else eighth.
int jpegDecodeDenominator(int decodeSize, QSize picture, QSize control);

// Loads the file into the control: a ".jpg" or ".jpeg" (letter case ignored) decoded at the
// scale jpegDecodeDenominator gives for the control's size, or at the first smaller scale whose
// picture is within kMaxDecodedPixels, any other file by the toolkit's picture loader. False,
// with the control unchanged, when no file is at the path; throws ImageTooLargeError when the
// picture passes the bound at every scale (a picture of another kind: at its size), and
// std::runtime_error when the file is there but gives no picture. reduced, when given, says
// whether the picture shown is smaller than the file's.
bool loadImageFile(TImageDisplay* image, const std::string& path, int decodeSize, bool* reduced = nullptr);
