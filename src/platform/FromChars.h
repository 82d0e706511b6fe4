#pragma once
// Reading a floating-point number from text, locale-free, as std::from_chars does. Some
// standard libraries (emscripten 3.1.6's libc++) have std::from_chars for integers only;
// there the same contract is kept over strtof: no leading space or '+', decimal digits with
// an optional fraction and exponent, or inf/infinity/nan; `ptr` is past what was read.

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

namespace ml {

// The strtof version, on every toolchain (so that it is tested where std::from_chars is).
inline std::from_chars_result FromCharsByStrtof(const char* first, const char* last, float& value) {
  auto digit = [&](const char* p) {
    return p < last && std::isdigit(static_cast<unsigned char>(*p));
  };
  auto lower = [&](const char* p, const char* word) {
    for (; *word; ++p, ++word)
      if (p >= last || std::tolower(static_cast<unsigned char>(*p)) != *word) return false;
    return true;
  };
  const char* p = first;
  if (p < last && *p == '-') ++p;
  const char* end = nullptr;
  if (lower(p, "infinity"))
    end = p + 8;
  else if (lower(p, "inf") || lower(p, "nan"))
    end = p + 3;
  else {
    const char* q = p;
    bool any = false;
    while (digit(q)) ++q, any = true;
    if (q < last && *q == '.') {
      ++q;
      while (digit(q)) ++q, any = true;
    }
    if (!any) return {first, std::errc::invalid_argument};
    if (q < last && (*q == 'e' || *q == 'E')) {
      const char* e = q + 1;
      if (e < last && (*e == '+' || *e == '-')) ++e;
      if (digit(e)) {
        while (digit(e)) ++e;
        q = e;
      }
    }
    end = q;
  }
  std::string text(first, end);
  errno = 0;
  float v = std::strtof(text.c_str(), nullptr);
  if (errno == ERANGE && (std::isinf(v) || v == 0.0f)) return {end, std::errc::result_out_of_range};
  value = v;
  return {end, std::errc()};
}

inline std::from_chars_result FromChars(const char* first, const char* last, float& value) {
#if defined(__cpp_lib_to_chars)
  return std::from_chars(first, last, value);
#else
  return FromCharsByStrtof(first, last, value);
#endif
}

}  // namespace ml
