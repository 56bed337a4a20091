#pragma once
// Many short texts kept one after another in large blocks: each kept text is a view that stays
// where it is until the store is emptied, so that a list of a hundred thousand rows costs no
// allocation per text, and its texts are freed together.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

class TextStore {
 public:
  std::string_view keep(std::string_view text) {
    if (text.empty()) return {};
    if (text.size() > room_) startBlock(text.size());
    char* const at = next_;
    std::memcpy(at, text.data(), text.size());
    next_ += text.size();
    room_ -= text.size();
    return {at, text.size()};
  }
  // Frees every block: the views kept so far are no longer valid.
  void clear() {
    blocks_.clear();
    next_ = nullptr;
    room_ = 0;
  }

 private:
  static constexpr size_t kBlockBytes = size_t{256} * 1024;
  void startBlock(size_t least) {
    const size_t size = std::max(least, kBlockBytes);
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
    next_ = blocks_.back().get();
    room_ = size;
  }

  std::vector<std::unique_ptr<char[]>> blocks_;
  char* next_ = nullptr;
  size_t room_ = 0;
};
