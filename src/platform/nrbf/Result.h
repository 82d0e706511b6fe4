#pragma once
// What a codec operation gives back: a value, or an error that names the record at fault and
// where it starts in the stream, so a damaged save file can be diagnosed from the log line.

#include <cstddef>
#include <string>
#include <utility>
#include <variant>

namespace ml::nrbf {

struct Error {
  // The record type at fault ("ClassWithId", "BinaryArray", ...) or "stream".
  std::string record;
  // Byte offset of that record's first byte in the stream.
  std::size_t offset = 0;
  std::string reason;

  // "BinaryArray record at offset 212: 1000000 elements are more than the 40 bytes left".
  std::string Message() const;
};

template <class T>
class Result {
 public:
  Result(T value) : state_(std::move(value)) {}
  Result(Error error) : state_(std::move(error)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  const Error& error() const { return std::get<1>(state_); }

 private:
  std::variant<T, Error> state_;
};

}  // namespace ml::nrbf
