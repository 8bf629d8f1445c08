#pragma once

// JSON through nlohmann-json. Records declare their fields with
// PADDLENOVA_JSON_RECORD(Type, fields...) (engine/util/JsonRecord.h) in the
// order they are written; ordered_json keeps that order.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/util/JsonRecord.h"
#include "engine/util/Text.h"

namespace engine {

using Json = nlohmann::ordered_json;

// Compact text: no white space, fields in declared order.
template <typename T>
std::string ToJson(const T& record) {
  Json j = record;
  return j.dump();
}

// Why a text gave no record.
struct JsonError {
  enum class Kind {
    None,
    Syntax,     // not JSON text at all
    NotObject,  // JSON, but not the object of a record
    Field,      // a field of the wrong kind or out of its range
  };
  Kind kind = Kind::None;
  std::string text;  // the reason, quoted bytes escaped for a log line
};

// Parses a record; on failure returns empty and says why in `error`.
template <typename T>
std::optional<T> ReadJson(const std::string& text, JsonError* error) {
  Json j;
  try {
    j = Json::parse(text);
  } catch (const std::exception& e) {
    if (error) *error = {JsonError::Kind::Syntax, EscapeForLog(e.what())};
    return std::nullopt;
  }
  try {
    return j.template get<T>();
  } catch (const json_record::FieldError& e) {
    if (error) *error = {e.Field().empty() ? JsonError::Kind::NotObject : JsonError::Kind::Field, EscapeForLog(e.what())};
  } catch (const std::exception& e) {
    if (error) *error = {JsonError::Kind::Field, EscapeForLog(e.what())};
  }
  return std::nullopt;
}

// As ReadJson, with the reason alone.
template <typename T>
std::optional<T> FromJson(const std::string& text, std::string* error = nullptr) {
  JsonError why;
  std::optional<T> record = ReadJson<T>(text, &why);
  if (!record && error) *error = why.text;
  return record;
}

}  // namespace engine
