#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace kithly {

// A text cut or padded with blanks to exactly `width` characters.
inline std::string Fit(const std::string& s, size_t width) {
  std::string r = s.substr(0, width);
  r.resize(width, ' ');
  return r;
}

// A text without its trailing blanks, as a view of the text or a copy.
inline std::string_view TrimmedRight(std::string_view s) {
  const size_t end = s.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : s.substr(0, end + 1);
}
inline std::string TrimRight(const std::string& s) { return std::string(TrimmedRight(s)); }

// A record layout is written once, as a Layout(self, visitor) function that
// names each field with its offset (Int, Text, Raw kept as read, and Zeros:
// reserved bytes that are never read and always written as zeros); these
// two visitors read and write bytes.
class ByteDecoder {
 public:
  explicit ByteDecoder(const uint8_t* p) : p_(p) {}
  void Int(int off, int16_t& v) { v = static_cast<int16_t>(p_[off] | (p_[off + 1] << 8)); }
  void Text(int off, int width, std::string& s) {
    // A text already of the field's width (a record read into again) is
    // overwritten in place.
    if (s.size() == static_cast<size_t>(width)) {
      std::memcpy(s.data(), p_ + off, static_cast<size_t>(width));
    } else {
      s.assign(reinterpret_cast<const char*>(p_ + off), static_cast<size_t>(width));
    }
  }
  template <size_t N>
  void Raw(int off, std::array<uint8_t, N>& a) { std::memcpy(a.data(), p_ + off, N); }
  void Zeros(int, int) {}

 private:
  const uint8_t* p_;
};

class ByteEncoder {
 public:
  explicit ByteEncoder(uint8_t* p) : p_(p) {}
  void Int(int off, const int16_t& v) {
    p_[off] = static_cast<uint8_t>(static_cast<uint16_t>(v) & 0xFF);
    p_[off + 1] = static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8);
  }
  void Text(int off, int width, const std::string& s) {
    std::string f = Fit(s, static_cast<size_t>(width));
    std::memcpy(p_ + off, f.data(), static_cast<size_t>(width));
  }
  template <size_t N>
  void Raw(int off, const std::array<uint8_t, N>& a) { std::memcpy(p_ + off, a.data(), N); }
  void Zeros(int off, int width) { std::memset(p_ + off, 0, static_cast<size_t>(width)); }

 private:
  uint8_t* p_;
};

// Bytes of a record as stored on disk.
template <class R>
std::array<uint8_t, R::Length> Encode(const R& r) {
  std::array<uint8_t, R::Length> b{};
  ByteEncoder e(b.data());
  R::Layout(r, e);
  return b;
}

// Decodes into a record the caller keeps: every field is overwritten, and
// the texts reuse their storage.
template <class R>
void DecodeInto(const uint8_t* bytes, R& r) {
  ByteDecoder d(bytes);
  R::Layout(r, d);
}

template <class R>
R Decode(const uint8_t* bytes) {
  R r;
  DecodeInto(bytes, r);
  return r;
}

}  // namespace kithly
