#pragma once

// JSON through nlohmann-json. Records declare their fields with
// PADDLENOVA_JSON_RECORD(Type, fields...) (engine/util/JsonRecord.h) in the
// order they are written; ordered_json keeps that order.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

// Before 3.11.3 the library's macro binds records to nlohmann::json alone, so
// ordered_json could not read or write them. Give it the later, generic form.
#if NLOHMANN_JSON_VERSION_MAJOR == 3 &&  \
    (NLOHMANN_JSON_VERSION_MINOR < 11 || \
     (NLOHMANN_JSON_VERSION_MINOR == 11 && NLOHMANN_JSON_VERSION_PATCH < 3))
#undef NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE
#define NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Type, ...)                                                      \
  template <typename BasicJsonType,                                                                        \
            nlohmann::detail::enable_if_t<nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0> \
  void to_json(BasicJsonType& nlohmann_json_j, const Type& nlohmann_json_t) {                              \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_TO, __VA_ARGS__))                               \
  }                                                                                                        \
  template <typename BasicJsonType,                                                                        \
            nlohmann::detail::enable_if_t<nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0> \
  void from_json(const BasicJsonType& nlohmann_json_j, Type& nlohmann_json_t) {                            \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_FROM, __VA_ARGS__))                             \
  }
#endif

namespace engine {

using Json = nlohmann::ordered_json;

// Compact text: no white space, fields in declared order.
template <typename T>
std::string ToJson(const T& record) {
  Json j = record;
  return j.dump();
}

// Parses a record; on failure returns empty and says why in `error`.
template <typename T>
std::optional<T> FromJson(const std::string& text, std::string* error = nullptr) {
  try {
    Json j = Json::parse(text);
    return j.template get<T>();
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

}  // namespace engine
