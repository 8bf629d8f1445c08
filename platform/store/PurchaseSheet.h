#pragma once

#include <string>

namespace engine {
class Button;
class Object;
}  // namespace engine

namespace platform::store {

struct Product;

struct SheetParts {
  engine::Object* sheet = nullptr;
  engine::Object* buy = nullptr;
  engine::Object* cancel = nullptr;
  engine::Button* buyButton = nullptr;
  engine::Button* cancelButton = nullptr;
};

// The store's confirmation sheet, in the store's own look rather than the
// game's: a shade over the game and a card rising from the bottom edge with
// the product, its price, Buy and Cancel.
SheetParts BuildPurchaseSheet(engine::Object& screen, const Product& product, const std::string& language);
// After Buy: the buttons give way to a "processing" line.
void ShowSheetProcessing(engine::Object& sheet, const std::string& language);

}  // namespace platform::store
