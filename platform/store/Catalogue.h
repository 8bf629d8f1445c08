#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

// What the stand-in store sells and what it charges: the store's side of
// the product list ("store/catalogue.json" in the content) and its price
// list per language ("store/prices.json"). A device store keeps both on its
// servers; the game only ever sees the answers.
namespace platform::store {

enum class ProductType { Consumable, NonConsumable };

const char* ProductTypeName(ProductType type);

// How one language's players are charged.
struct PriceList {
  std::string currency;  // ISO 4217 code, e.g. "EUR"
  std::string format;    // "{amount} €"
  int decimals = 2;
  std::string decimalMark = ".";
  std::string groupMark = ",";
  // Price key -> whole price in the currency's smallest shown unit.
  std::map<std::string, long long> prices;

  // "1.499,99 €" for 149999 with decimals 2, "," and ".".
  std::string Format(long long amount) const;
};

struct CatalogueEntry {
  std::string id;
  ProductType type = ProductType::Consumable;
  std::string priceKey;
  std::string titleTerm;   // a term of the language table
  std::string titleValue;  // put in place of "{0}" in the title
};

class Catalogue {
 public:
  // Reads both files; false with the reason when either is unusable.
  static bool ParseProducts(const std::string& text, std::vector<CatalogueEntry>* out, std::string* error);
  static bool ParsePrices(const std::string& text, std::map<std::string, PriceList>* out,
                          std::string* fallback, std::string* error);

  // Loads the content's files; false (with the reason) when they are
  // missing or damaged.
  bool Load(std::string* error);
  bool LoadFromText(const std::string& products, const std::string& prices, std::string* error);

  const CatalogueEntry* Find(const std::string& id) const;
  // The price list of a language, else of the fallback language.
  const PriceList* PricesFor(const std::string& language) const;
  // The price text of a product in a language ("" when it has no price).
  std::string PriceText(const CatalogueEntry& entry, const std::string& language) const;
  std::optional<long long> PriceAmount(const CatalogueEntry& entry, const std::string& language) const;

  const std::vector<CatalogueEntry>& Entries() const { return entries_; }

 private:
  std::vector<CatalogueEntry> entries_;
  std::map<std::string, PriceList> prices_;
  std::string fallback_ = "en";
};

}  // namespace platform::store
