// A length-prefixed text of at most N characters: assigning a longer text
// cuts it to N, as every "string N" field of a record does. The characters
// live inside the object, as in the DOS record, so a record is one block and
// a catalog of a million texts makes no million heap blocks.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

template <int N>
class FixedString {
  static_assert(N >= 0 && N <= 255, "a length byte holds the length");

 public:
  static constexpr int kCapacity = N;

  FixedString() { data_[0] = '\0'; }
  FixedString(std::string_view s) { Assign(s); }  // NOLINT: implicit on purpose
  FixedString(const char* s) { Assign(s); }       // NOLINT
  FixedString(const std::string& s) { Assign(s); }  // NOLINT
  FixedString(const FixedString& o) { Assign(o.view()); }
  FixedString& operator=(const FixedString& o) {
    if (this != &o) Assign(o.view());
    return *this;
  }
  FixedString& operator=(std::string_view s) {
    Assign(s);
    return *this;
  }
  FixedString& operator=(const char* s) {
    Assign(s);
    return *this;
  }
  FixedString& operator=(const std::string& s) {
    Assign(s);
    return *this;
  }

  std::string str() const { return std::string(data_, len_); }
  std::string_view view() const { return std::string_view(data_, len_); }
  operator std::string() const { return str(); }  // NOLINT
  const char* c_str() const { return data_; }
  const char* data() const { return data_; }
  int size() const { return len_; }
  bool empty() const { return len_ == 0; }
  char operator[](int i) const { return data_[i]; }

  bool operator==(const FixedString& o) const { return view() == o.view(); }
  bool operator==(std::string_view o) const { return view() == o; }
  bool operator==(const std::string& o) const { return view() == std::string_view(o); }
  bool operator==(const char* o) const { return view() == std::string_view(o); }

 private:
  void Assign(std::string_view s) {
    size_t n = s.size() < static_cast<size_t>(N) ? s.size() : static_cast<size_t>(N);
    // memmove: the text may be a part of this very string.
    if (n > 0) std::memmove(data_, s.data(), n);
    len_ = static_cast<uint8_t>(n);
    data_[n] = '\0';
  }
  uint8_t len_ = 0;
  char data_[N + 1];
};
