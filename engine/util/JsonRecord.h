#pragma once

// Declares the JSON form of a record: an object whose keys are the field
// names in the order given, for nlohmann::json and ordered_json alike (the
// library's own NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE binds nlohmann::json only
// before 3.11.3). A key absent on reading leaves the field's default.

#include <type_traits>

#include <nlohmann/json.hpp>

#define PADDLENOVA_JSON_FIELD_TO(field) json_out[#field] = record.field;
#define PADDLENOVA_JSON_FIELD_FROM(field) record.field = json_in.value(#field, defaults.field);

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
    const Type defaults{};                                                                    \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(PADDLENOVA_JSON_FIELD_FROM, __VA_ARGS__))        \
  }
