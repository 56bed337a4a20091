#pragma once
// The body of a method call as it arrives. The JSON text is kept, except that a string too
// long to be a name or a text (a file in Base64) is decoded while it streams in and written to
// a spool; the kept text then holds a short reference in its place. So a body of any size costs
// the server a few hundred kilobytes, and a file is never held in memory.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "server/filestorage.h"

namespace qvxserver {

// A body that cannot be a method call; answered 400 with the text.
class BodyError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class RequestBody {
 public:
  // Strings longer than this many bytes of JSON text are spooled.
  static constexpr std::size_t kLongString = 256 * 1024;
  // The most JSON text kept besides spooled strings.
  static constexpr std::size_t kMaxKeptText = 1024 * 1024;

  explicit RequestBody(FileStorage& storage) : storage_(storage) {}

  // Both throw BodyError or StorageError.
  void append(const char* data, std::size_t size);
  void finish();

  // The JSON text with references in place of spooled strings.
  const QByteArray& text() const { return text_; }
  std::int64_t received() const { return received_; }

  struct Stream {
    std::unique_ptr<Spool> spool;  // the decoded bytes
    bool base64 = true;            // the string was Base64 throughout
  };
  // The spooled string a value of the kept text refers to; nullopt when the value is no
  // reference. A value that looks like one but names no spool gives nullptr.
  std::optional<Stream*> streamOf(const QString& value);

 private:
  void spill();
  void decodeChar(std::uint32_t c);
  void flushDecoded();
  void endLongString();

  FileStorage& storage_;
  QByteArray text_;
  std::int64_t received_ = 0;
  std::vector<Stream> streams_;

  enum class State { Outside, InString, InLongString } state_ = State::Outside;
  // A short string is kept raw, quotes and escapes included, until it ends or grows long.
  std::string pending_;
  bool escaped_ = false;  // the last raw character of the string was an unmatched backslash
  // Escapes inside a long string, decoded as they come.
  int escapeStep_ = 0;    // 0 none, 1 after the backslash, 2..5 reading \u digits
  std::uint32_t escapeValue_ = 0;
  // Base64 decoding of a long string.
  std::uint32_t quad_ = 0;
  int quadCount_ = 0;
  int padding_ = 0;
  std::string decoded_;
};

}  // namespace qvxserver
