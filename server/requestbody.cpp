/*
 * Splits the JSON of a method call, as it arrives in pieces, into kept text and spooled files.
 * append() moves each byte through three states: outside strings, in a string still short enough
 * to hold raw, and in a long string decoded as it comes. spill() switches from the second to the
 * third, decodeChar() turns letters into bytes, and endLongString() leaves a reference that
 * streamOf() later resolves. finish() belongs after the last append().
 */
#include "server/requestbody.h"

#include <array>

namespace qvxserver {
namespace {

// The value of a Base64 letter, -1 for any other character.
constexpr std::array<signed char, 128> kBase64 = [] {
  std::array<signed char, 128> t{};
  t.fill(-1);
  for (int i = 0; i < 26; ++i) {
    t[static_cast<std::size_t>('A' + i)] = static_cast<signed char>(i);
    t[static_cast<std::size_t>('a' + i)] = static_cast<signed char>(26 + i);
  }
  for (int i = 0; i < 10; ++i) t[static_cast<std::size_t>('0' + i)] = static_cast<signed char>(52 + i);
  t['+'] = 62;
  t['/'] = 63;
  return t;
}();

constexpr std::size_t kWriteBlock = 256 * 1024;

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

[[noreturn]] void malformed() { throw BodyError("The body is not valid JSON"); }

}  // namespace

// The parsing state lives in members, so a piece may end anywhere, even between a backslash and
// its letter, and the next call carries on from there. The grammar outside strings is not looked
// at.
void RequestBody::append(const char* data, std::size_t size) {
  received_ += static_cast<std::int64_t>(size);
  const char* p = data;
  const char* end = data + size;
  while (p < end) {
    switch (state_) {
      case State::Outside: {
        const char* q = p;
        while (q < end && *q != '"') ++q;
        text_.append(p, q - p);
        if (q < end) {
          state_ = State::InString;
          pending_.assign(1, '"');
          escaped_ = false;
          ++q;
        }
        p = q;
        break;
      }
      case State::InString: {
        while (p < end) {
          const char c = *p++;
          pending_ += c;
          if (escaped_) {
            escaped_ = false;
          } else if (c == '\\') {
            escaped_ = true;
          } else if (c == '"') {
            text_.append(pending_.data(), static_cast<qsizetype>(pending_.size()));
            pending_.clear();
            state_ = State::Outside;
            break;
          }
          if (pending_.size() > kLongString) {
            spill();
            break;
          }
        }
        break;
      }
      case State::InLongString: {
        while (p < end && state_ == State::InLongString) {
          const char c = *p++;
          const auto u = static_cast<unsigned char>(c);
          if (escapeStep_ == 1) {
            escapeStep_ = 0;
            switch (c) {
              case '"': decodeChar('"'); break;
              case '\\': decodeChar('\\'); break;
              case '/': decodeChar('/'); break;
              // Valid in JSON but not in Base64: 0xFFFF lies outside the letter table, so
              // decodeChar() marks the stream as not Base64 and the body is still read on.
              case 'b': case 'f': case 'n': case 'r': case 't': decodeChar(0xFFFF); break;
              case 'u': escapeStep_ = 2; escapeValue_ = 0; break;
              default: malformed();
            }
          } else if (escapeStep_ >= 2) {
            const int h = hexDigit(c);
            if (h < 0) malformed();
            escapeValue_ = escapeValue_ * 16 + static_cast<std::uint32_t>(h);
            if (++escapeStep_ == 6) {
              escapeStep_ = 0;
              decodeChar(escapeValue_);
            }
          } else if (c == '\\') {
            escapeStep_ = 1;
          } else if (c == '"') {
            endLongString();
          } else if (u < 0x20) {
            malformed();
          } else {
            decodeChar(u);
          }
        }
        break;
      }
    }
    if (static_cast<std::size_t>(text_.size()) > kMaxKeptText)
      throw BodyError("The request holds too much besides files");
  }
}

void RequestBody::finish() {
  if (state_ != State::Outside) malformed();
}

// The string has grown long: it becomes a spool, and what came so far is decoded into it.
void RequestBody::spill() {
  // The stream must exist before the replay below, because decodeChar() works on streams_.back().
  streams_.push_back(Stream{storage_.newSpool(), true});
  state_ = State::InLongString;
  escapeStep_ = 0;
  quad_ = 0;
  quadCount_ = 0;
  padding_ = 0;
  decoded_.clear();
  const std::string raw = std::move(pending_);
  pending_.clear();
  // Replays everything after the opening quote through the InLongString branch. It holds no
  // closing quote, or the string would have ended earlier, so the state stays InLongString when
  // this returns.
  append(raw.data() + 1, raw.size() - 1);
  received_ -= static_cast<std::int64_t>(raw.size() - 1);  // counted once already
}

// Gathers four letters of 6 bits in quad_ and writes the 24 bits as three bytes. The first
// character that does not fit clears base64 for good; later ones are skipped, so the string is
// read to its end but no longer stored.
void RequestBody::decodeChar(std::uint32_t c) {
  Stream& s = streams_.back();
  if (!s.base64) return;
  if (c == '=' && (padding_ > 0 || quadCount_ >= 2)) {
    // Padding ends the text: the letters of the last group give one or two bytes.
    if (padding_ == 0) {
      // For QQ== quad_ is 16 * 64 + 16 = 1040, and 1040 >> 4 = 65 gives the byte A.
      if (quadCount_ == 2) decoded_ += static_cast<char>(quad_ >> 4);
      if (quadCount_ == 3) {
        decoded_ += static_cast<char>(quad_ >> 10);
        decoded_ += static_cast<char>(quad_ >> 2);
      }
    }
    ++padding_;
    if (++quadCount_ > 4) s.base64 = false;
    return;
  }
  if (c >= 128 || kBase64[c] < 0 || padding_ > 0) {
    s.base64 = false;
    decoded_.clear();
    return;
  }
  quad_ = (quad_ << 6) | static_cast<std::uint32_t>(kBase64[c]);
  if (++quadCount_ == 4) {
    decoded_ += static_cast<char>(quad_ >> 16);
    decoded_ += static_cast<char>(quad_ >> 8);
    decoded_ += static_cast<char>(quad_);
    quad_ = 0;
    quadCount_ = 0;
  }
  if (decoded_.size() >= kWriteBlock) flushDecoded();
}

void RequestBody::flushDecoded() {
  Stream& s = streams_.back();
  if (s.base64 && !decoded_.empty()) s.spool->append(decoded_.data(), decoded_.size());
  decoded_.clear();
}

void RequestBody::endLongString() {
  if (escapeStep_ != 0) malformed();
  Stream& s = streams_.back();
  if (s.base64 && padding_ == 0) {
    // Without padding the last group may hold two or three letters.
    if (quadCount_ == 1) {
      s.base64 = false;
    } else if (quadCount_ == 2) {
      decoded_ += static_cast<char>(quad_ >> 4);
    } else if (quadCount_ == 3) {
      decoded_ += static_cast<char>(quad_ >> 10);
      decoded_ += static_cast<char>(quad_ >> 2);
    }
  } else if (s.base64 && quadCount_ != 4) {
    s.base64 = false;  // padding cut short
  }
  flushDecoded();
  const QByteArray ref = "\"\\u0000" + QByteArray::number(static_cast<qulonglong>(streams_.size() - 1)) + '"';
  text_.append(ref);
  state_ = State::Outside;
}

// The pointer leads into streams_, so a later append() that adds a stream may invalidate it.
std::optional<RequestBody::Stream*> RequestBody::streamOf(const QString& value) {
  if (value.isEmpty() || value.front() != QChar(0)) return std::nullopt;
  bool ok = false;
  const qulonglong i = value.mid(1).toULongLong(&ok);
  if (!ok || i >= streams_.size()) return nullptr;
  return &streams_[i];
}

}  // namespace qvxserver
