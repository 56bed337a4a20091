/*
 * Forwards stream operations to an owned inner stream while keeping QIODevice's own open state and
 * position in step with it. Once the inner stream is freed, the wrapper is closed, reports size 0
 * and is at its end.
 */
#include "core/streamwrapper.h"

namespace streamWrapper {

StreamWrapper::StreamWrapper(QIODevice* inner) : inner_(inner) {
  if (inner_ && inner_->isOpen()) {
    // Unbuffered: every read and write goes straight to the inner stream.
    QIODevice::open(inner_->openMode() | QIODevice::Unbuffered);
    // An inner stream already read to byte 100 makes the wrapper start at 100, not 0.
    if (!inner_->isSequential()) QIODevice::seek(inner_->pos());
  }
}

StreamWrapper::~StreamWrapper() { freeInnerStream(); }

void StreamWrapper::freeInnerStream() {
  if (!inner_) return;
  delete inner_;
  inner_ = nullptr;
  QIODevice::close();
}

bool StreamWrapper::isSequential() const { return inner_ ? inner_->isSequential() : false; }
qint64 StreamWrapper::size() const { return inner_ ? inner_->size() : 0; }

bool StreamWrapper::seek(qint64 pos) {
  // The inner stream moves first; if it cannot, the wrapper's position stays unchanged.
  if (!inner_ || !inner_->seek(pos)) return false;
  return QIODevice::seek(pos);
}

bool StreamWrapper::atEnd() const { return inner_ ? inner_->atEnd() : true; }
qint64 StreamWrapper::bytesAvailable() const { return inner_ ? inner_->bytesAvailable() : 0; }

qint64 StreamWrapper::readData(char* data, qint64 maxSize) { return inner_ ? inner_->read(data, maxSize) : -1; }
qint64 StreamWrapper::writeData(const char* data, qint64 maxSize) {
  return inner_ ? inner_->write(data, maxSize) : -1;
}

}  // namespace streamWrapper
