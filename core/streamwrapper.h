#pragma once
// The stream through which a local file is handed to the upload call: it owns an inner stream
// and forwards every read, write, seek and size query to it. freeInnerStream closes the inner
// stream (and so its file) at once, while the wrapper itself stays alive for its owner, the
// transport, which frees it later.
#include <QIODevice>

namespace streamWrapper {

class StreamWrapper : public QIODevice {
  Q_OBJECT
 public:
  // Takes ownership of inner (which may be null) and opens itself in inner's open mode.
  explicit StreamWrapper(QIODevice* inner);
  ~StreamWrapper() override;

  // Frees the inner stream now; nothing when it is already freed.
  void freeInnerStream();
  QIODevice* innerStream() const { return inner_; }

  bool isSequential() const override;
  qint64 size() const override;
  bool seek(qint64 pos) override;
  bool atEnd() const override;
  qint64 bytesAvailable() const override;

 protected:
  qint64 readData(char* data, qint64 maxSize) override;
  qint64 writeData(const char* data, qint64 maxSize) override;

 private:
  QIODevice* inner_;
};

}  // namespace streamWrapper
