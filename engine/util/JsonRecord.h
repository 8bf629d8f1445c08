#pragma once

// Declares the JSON form of a record: an object whose keys are the field
// names in the order given, for nlohmann::json and ordered_json alike (the
// library's own NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE binds nlohmann::json only
// before 3.11.3). A key absent on reading leaves the field's default.
//
// Reading is strict, since records come from files and other devices: an
// integer field takes only a JSON integer within its type (no fraction, no
// true/false, nothing wrapped), and the error names the field.

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine::json_record {

// A field that cannot be read: `Field()` is its path ("records[2].zeta").
class FieldError : public std::runtime_error {
 public:
  FieldError(const std::string& field, const std::string& reason)
      : std::runtime_error(field.empty() ? reason : field + ": " + reason), field_(field), reason_(reason) {}
  const std::string& Field() const { return field_; }
  const std::string& Reason() const { return reason_; }

 private:
  std::string field_;
  std::string reason_;
};

template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <typename T, bool = std::is_enum_v<T>>
struct IntegerOf {
  using type = T;
};
template <typename T>
struct IntegerOf<T, true> {
  using type = std::underlying_type_t<T>;
};

// A value as an error line shows it: its JSON text, ASCII only, cut short.
template <typename BasicJsonType>
std::string Shown(const BasicJsonType& value) {
  std::string text = value.dump(-1, ' ', true, nlohmann::detail::error_handler_t::replace);
  return text.size() > 40 ? text.substr(0, 40) + "..." : text;
}

template <typename I, typename BasicJsonType>
bool FitsInteger(const BasicJsonType& value) {
  using Limits = std::numeric_limits<I>;
  if (value.is_number_unsigned())
    return value.template get<unsigned long long>() <= static_cast<unsigned long long>(Limits::max());
  if (!value.is_number_integer()) return false;
  const long long v = value.template get<long long>();
  if constexpr (std::is_unsigned_v<I>)
    return v >= 0 && static_cast<unsigned long long>(v) <= static_cast<unsigned long long>(Limits::max());
  else
    return v >= static_cast<long long>(Limits::min()) && v <= static_cast<long long>(Limits::max());
}

template <typename BasicJsonType, typename T>
void Read(const BasicJsonType& value, const std::string& field, T& out) {
  if constexpr (std::is_same_v<T, bool>) {
    if (!value.is_boolean()) throw FieldError(field, Shown(value) + " is not true or false");
    out = value.template get<bool>();
  } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
    using I = typename IntegerOf<T>::type;
    if (!FitsInteger<I>(value))
      throw FieldError(field, Shown(value) + " is not a whole number from " +
                                  std::to_string(std::numeric_limits<I>::min()) + " to " +
                                  std::to_string(std::numeric_limits<I>::max()));
    out = static_cast<T>(value.template get<I>());
  } else if constexpr (std::is_floating_point_v<T>) {
    const double v = value.is_number() ? value.template get<double>() : NAN;
    if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<T>::max()))
      throw FieldError(field, Shown(value) + " is not a number within range");
    out = static_cast<T>(v);
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!value.is_string()) throw FieldError(field, Shown(value) + " is not a text");
    out = value.template get<std::string>();
  } else if constexpr (IsVector<T>::value) {
    if (!value.is_array()) throw FieldError(field, Shown(value) + " is not a list");
    T list;
    list.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
      typename T::value_type element{};
      Read(value[i], field + "[" + std::to_string(i) + "]", element);
      list.push_back(std::move(element));
    }
    out = std::move(list);
  } else {
    // A nested record (or another type the library reads itself).
    try {
      out = value.template get<T>();
    } catch (const FieldError& e) {
      throw FieldError(e.Field().empty() ? field : field + "." + e.Field(), e.Reason());
    }
  }
}

// The object a record is read from.
template <typename BasicJsonType>
void RequireObject(const BasicJsonType& value) {
  if (!value.is_object()) throw FieldError("", Shown(value) + " is not a JSON object");
}

}  // namespace engine::json_record

#define PADDLENOVA_JSON_FIELD_TO(field) json_out[#field] = record.field;
#define PADDLENOVA_JSON_FIELD_FROM(field) \
  if (auto found = json_in.find(#field); found != json_in.end()) ::engine::json_record::Read(*found, #field, record.field);

#define PADDLENOVA_JSON_RECORD(Type, ...)                                                     \
  template <typename BasicJsonType,                                                           \
            std::enable_if_t<nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0> \
  void to_json(BasicJsonType& json_out, const Type& record) {                                 \
    json_out = BasicJsonType::object();                                                       \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(PADDLENOVA_JSON_FIELD_TO, __VA_ARGS__))          \
  }                                                                                           \
  template <typename BasicJsonType,                                                           \
            std::enable_if_t<nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0> \
  void from_json(const BasicJsonType& json_in, Type& record) {                                \
    ::engine::json_record::RequireObject(json_in);                                            \
    record = Type{};                                                                          \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(PADDLENOVA_JSON_FIELD_FROM, __VA_ARGS__))        \
  }
