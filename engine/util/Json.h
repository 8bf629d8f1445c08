#pragma once

// JSON through nlohmann-json. Records declare their fields with
// PADDLENOVA_JSON_RECORD(Type, fields...) (engine/util/JsonRecord.h) in the
// order they are written; ordered_json keeps that order.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/util/JsonRecord.h"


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
