// A reference to a program variable of any of the runtime's value types, read
// and written as text: the USE variable of a control and the "*?" arguments of
// the standard dialogs. A default-constructed AnyRef stands for an omitted
// argument.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <functional>
#include <string>
#include <type_traits>

namespace rt {

class AnyRef {
 public:
  AnyRef() = default;
  AnyRef(std::string& var)  // NOLINT: a variable converts to a reference to it
      : get_([&var] { return var; }), set_([&var](const std::string& v) { var = v; }) {}
  template <class T>
  requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) AnyRef(T& var)  // NOLINT
      : get_([&var] { return numberText(var); }), set_([&var](const std::string& v) { var = fromText<T>(v); }) {}
  AnyRef(bool& var)  // NOLINT
      : get_([&var] { return std::string(var ? "1" : "0"); }),
        set_([&var](const std::string& v) { var = std::strtoll(v.c_str(), nullptr, 10) != 0; }) {}
  // Any other storage (fixed-width strings, record fields): a getter and a setter.
  AnyRef(std::function<std::string()> get, std::function<void(const std::string&)> set)
      : get_(std::move(get)), set_(std::move(set)) {}

  // The bytes the variable holds, for a fixed-width one (a record's text
  // field); 0 when it takes any length. A field showing it takes no more.
  std::size_t width() const { return width_; }
  AnyRef& holding(std::size_t bytes) {
    width_ = bytes;
    return *this;
  }

  bool present() const { return static_cast<bool>(get_); }
  explicit operator bool() const { return present(); }
  // The variable's value as text (numbers as decimal text); empty when omitted.
  std::string get() const { return get_ ? get_() : std::string(); }
  // Stores a text; numbers take the number at the start of the text (0 when none).
  void set(const std::string& v) const {
    if (set_) set_(v);
  }

 private:
  template <class T>
  static std::string numberText(T v) {
    if constexpr (std::is_floating_point_v<T>) {
      std::string s = std::to_string(v);
      while (!s.empty() && s.back() == '0') s.pop_back();
      if (!s.empty() && s.back() == '.') s.pop_back();
      return s;
    } else {
      return std::to_string(v);
    }
  }
  template <class T>
  static T fromText(const std::string& v) {
    if constexpr (std::is_floating_point_v<T>)
      return static_cast<T>(std::strtod(v.c_str(), nullptr));
    else if constexpr (std::is_signed_v<T>)
      return static_cast<T>(std::strtoll(v.c_str(), nullptr, 10));
    else
      return static_cast<T>(std::strtoull(v.c_str(), nullptr, 10));
  }

  std::function<std::string()> get_;
  std::function<void(const std::string&)> set_;
  std::size_t width_ = 0;
};

}  // namespace rt
