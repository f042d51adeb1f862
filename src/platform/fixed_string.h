// A length-prefixed text of at most N characters: assigning a longer text
// cuts it to N, as every "string N" field of a record does.
#pragma once
#include <string>
#include <string_view>

template <int N>
class FixedString {
 public:
  static constexpr int kCapacity = N;

  FixedString() = default;
  FixedString(std::string_view s) { Assign(s); }  // NOLINT: implicit on purpose
  FixedString(const char* s) { Assign(s); }       // NOLINT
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

  const std::string& str() const { return s_; }
  operator const std::string&() const { return s_; }  // NOLINT
  const char* c_str() const { return s_.c_str(); }
  int size() const { return static_cast<int>(s_.size()); }
  bool empty() const { return s_.empty(); }
  char operator[](int i) const { return s_[static_cast<size_t>(i)]; }

  bool operator==(const FixedString& o) const { return s_ == o.s_; }
  bool operator==(std::string_view o) const { return s_ == o; }
  bool operator==(const char* o) const { return s_ == o; }

 private:
  void Assign(std::string_view s) { s_.assign(s.substr(0, static_cast<size_t>(N))); }
  std::string s_;
};
