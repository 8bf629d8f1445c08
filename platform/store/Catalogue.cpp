/*
 * Turns two JSON texts into a product list and price lists per language, and answers price
 * questions from them. Load fetches the texts, LoadFromText parses both, and only when both are
 * good do they replace the current contents. A price is found in two steps: the entry's price key
 * is looked up in the list for the language, and the whole amount found there is formatted by that
 * list's own rules. Entries and price lists are handed out as pointers into the catalogue, so a
 * new load ends their use.
 */
#include "platform/store/Catalogue.h"

#include <set>

#include "engine/util/Json.h"
#include "engine/util/Resources.h"

namespace platform::store {
namespace {

constexpr const char* kProductsFile = "store/catalogue.json";
constexpr const char* kPricesFile = "store/prices.json";
// Long enough for any product name or price text; longer is a broken file.
constexpr size_t kMaxText = 64;

// Copies one text field. A missing optional field counts as success and leaves out as it was; a
// field that is present must be a string of at most 64 bytes, required or not.
bool Text(const engine::Json& j, const char* key, std::string* out, bool required, std::string* error) {
  auto it = j.find(key);
  if (it == j.end()) {
    if (required) *error = std::string("\"") + key + "\" is missing";
    return !required;
  }
  if (!it->is_string() || it->get_ref<const std::string&>().size() > kMaxText) {
    *error = std::string("\"") + key + "\" is not a short text";
    return false;
  }
  *out = it->get<std::string>();
  return true;
}

}  // namespace

// The same words that ParseProducts accepts as a type.
const char* ProductTypeName(ProductType type) {
  return type == ProductType::Consumable ? "consumable" : "non-consumable";
}

// Works on whole numbers throughout, so no rounding occurs. With decimals 2, 149999 splits by 100
// into 1499 and 99.
std::string PriceList::Format(long long amount) const {
  bool negative = amount < 0;
  // Negated as unsigned, because the smallest long long has no positive counterpart of its own
  // type.
  unsigned long long value = negative ? 0ULL - static_cast<unsigned long long>(amount) : amount;
  unsigned long long unit = 1;
  for (int i = 0; i < decimals; ++i) unit *= 10;
  std::string whole = std::to_string(value / unit);
  std::string grouped;
  for (size_t i = 0; i < whole.size(); ++i) {
    // A mark goes before a digit when the digits left, this one included, are a multiple of three:
    // in "1499" that holds at index 1, with 3 left, giving "1.499" for the mark ".".
    if (i > 0 && (whole.size() - i) % 3 == 0) grouped += groupMark;
    grouped += whole[i];
  }
  if (decimals > 0) {
    std::string part = std::to_string(value % unit);
    // The remainder is padded to full width: 1205 with two decimals leaves 5, which must read
    // "05", so the result is "12.05" and not "12.5".
    grouped += decimalMark + std::string(static_cast<size_t>(decimals) - part.size(), '0') + part;
  }
  if (negative) grouped = "-" + grouped;
  std::string text = format;
  size_t at = text.find("{amount}");
  // A format without the placeholder gives the bare number, with no currency sign.
  if (at == std::string::npos) return grouped;
  return text.replace(at, 8, grouped);
}

// One bad product rejects the whole list, and out is written only at the end, so a failure leaves
// it untouched. Both out and error must point to something.
bool Catalogue::ParseProducts(const std::string& text, std::vector<CatalogueEntry>* out, std::string* error) {
  engine::Json j = engine::Json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("products") || !j["products"].is_array()) {
    *error = "not a product list (an object with a \"products\" array)";
    return false;
  }
  std::vector<CatalogueEntry> entries;
  std::set<std::string> seen;
  for (const engine::Json& p : j["products"]) {
    // Every earlier product was accepted, or the loop would have ended, so the count plus one is
    // the position in the file, starting at 1.
    std::string where = "product " + std::to_string(entries.size() + 1) + ": ";
    if (!p.is_object()) {
      *error = where + "not an object";
      return false;
    }
    CatalogueEntry e;
    std::string type, why;
    if (!Text(p, "id", &e.id, true, &why) || !Text(p, "type", &type, true, &why) ||
        !Text(p, "price", &e.priceKey, true, &why) || !Text(p, "title", &e.titleTerm, true, &why) ||
        !Text(p, "titleValue", &e.titleValue, false, &why)) {
      *error = where + why;
      return false;
    }
    if (type == "consumable") {
      e.type = ProductType::Consumable;
    } else if (type == "non-consumable") {
      e.type = ProductType::NonConsumable;
    } else {
      *error = where + "type \"" + type + "\" is neither consumable nor non-consumable";
      return false;
    }
    // insert reports false for an id already in the set. Ids must be unique because Find returns
    // the first match.
    if (e.id.empty() || !seen.insert(e.id).second) {
      *error = where + "the id \"" + e.id + "\" is empty or listed twice";
      return false;
    }
    entries.push_back(std::move(e));
  }
  *out = std::move(entries);
  return true;
}

// All or nothing, like ParseProducts: out and fallback change only once every language has passed.
bool Catalogue::ParsePrices(const std::string& text, std::map<std::string, PriceList>* out,
                            std::string* fallback, std::string* error) {
  engine::Json j = engine::Json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("languages") || !j["languages"].is_object()) {
    *error = "not a price table (an object with a \"languages\" object)";
    return false;
  }
  std::map<std::string, PriceList> lists;
  for (const auto& [language, row] : j["languages"].items()) {
    std::string where = "language \"" + language + "\": ";
    PriceList list;
    std::string why;
    // For a row that is no object the condition stops before any Text call, so why stays empty and
    // the message below falls back to "not an object".
    if (!row.is_object() || !Text(row, "currency", &list.currency, true, &why) ||
        !Text(row, "format", &list.format, true, &why) ||
        !Text(row, "decimalMark", &list.decimalMark, true, &why) ||
        !Text(row, "groupMark", &list.groupMark, true, &why)) {
      *error = where + (why.empty() ? "not an object" : why);
      return false;
    }
    // Format relies on this range: it multiplies by ten once per decimal, and a negative count
    // would turn into a huge padding length.
    if (!row.contains("decimals") || !row["decimals"].is_number_integer() || row["decimals"].get<int>() < 0 ||
        row["decimals"].get<int>() > 3) {
      *error = where + "\"decimals\" must be 0 to 3";
      return false;
    }
    list.decimals = row["decimals"].get<int>();
    if (!row.contains("prices") || !row["prices"].is_object()) {
      *error = where + "\"prices\" is missing";
      return false;
    }
    for (const auto& [key, value] : row["prices"].items()) {
      // Prices are whole numbers of the smallest shown unit, so 4.99 with two decimals is written
      // 499; a fraction or a negative number is refused.
      if (!value.is_number_integer() || value.get<long long>() < 0 || value.get<long long>() > 1000000000000LL) {
        *error = where + "the price of \"" + key + "\" is not a whole amount";
        return false;
      }
      list.prices[key] = value.get<long long>();
    }
    lists[language] = std::move(list);
  }
  // "en" is assumed when the file names no fallback. It must have a list of its own, since
  // PricesFor turns to it for every unknown language.
  std::string fb = j.value("fallback", std::string("en"));
  if (lists.find(fb) == lists.end()) {
    *error = "the fallback language \"" + fb + "\" has no prices";
    return false;
  }
  *out = std::move(lists);
  *fallback = fb;
  return true;
}

// Both texts are parsed into locals first, so a failure in either keeps the previous products and
// prices together, and the two never come from different loads.
bool Catalogue::LoadFromText(const std::string& products, const std::string& prices, std::string* error) {
  std::vector<CatalogueEntry> entries;
  std::map<std::string, PriceList> lists;
  std::string fallback, why;
  if (!ParseProducts(products, &entries, &why)) {
    *error = std::string(kProductsFile) + ": " + why;
    return false;
  }
  if (!ParsePrices(prices, &lists, &fallback, &why)) {
    *error = std::string(kPricesFile) + ": " + why;
    return false;
  }
  entries_ = std::move(entries);
  prices_ = std::move(lists);
  fallback_ = std::move(fallback);
  return true;
}

bool Catalogue::Load(std::string* error) {
  std::optional<std::string> products = engine::Resources::LoadText(kProductsFile);
  std::optional<std::string> prices = engine::Resources::LoadText(kPricesFile);
  if (!products || !prices) {
    *error = std::string("the store's files ") + kProductsFile + " and " + kPricesFile + " are not in the content";
    return false;
  }
  return LoadFromText(*products, *prices, error);
}

// The pointer refers into entries_ and is null for an unknown id.
const CatalogueEntry* Catalogue::Find(const std::string& id) const {
  for (const CatalogueEntry& e : entries_)
    if (e.id == id) return &e;
  return nullptr;
}

const PriceList* Catalogue::PricesFor(const std::string& language) const {
  auto it = prices_.find(language);
  // Before a successful load there is no fallback list either, and the answer is null.
  if (it == prices_.end()) it = prices_.find(fallback_);
  return it == prices_.end() ? nullptr : &it->second;
}

// The fallback works for whole languages only: when a language has a list that lacks this key,
// there is no price, even if the fallback list has one.
std::optional<long long> Catalogue::PriceAmount(const CatalogueEntry& entry, const std::string& language) const {
  const PriceList* list = PricesFor(language);
  if (!list) return std::nullopt;
  auto it = list->prices.find(entry.priceKey);
  if (it == list->prices.end()) return std::nullopt;
  return it->second;
}

std::string Catalogue::PriceText(const CatalogueEntry& entry, const std::string& language) const {
  std::optional<long long> amount = PriceAmount(entry, language);
  // PricesFor cannot be null here, because the amount has just been found through the same list.
  return amount ? PricesFor(language)->Format(*amount) : std::string();
}

}  // namespace platform::store
