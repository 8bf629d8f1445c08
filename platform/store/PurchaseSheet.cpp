/*
 * Builds the store's purchase sheet from engine objects and later switches it to its waiting
 * state. Building returns pointers to the sheet, its two buttons and their objects; what a press
 * does is left to StoreClient, which attaches the handlers. The second step gets the sheet alone
 * and finds the parts again by name, so the names "Card", "Buy", "Cancel" and "Processing" must
 * match in both functions.
 */
#include "platform/store/PurchaseSheet.h"

#include "engine/core/World.h"
#include "engine/lang/Localization.h"
#include "engine/render/Graphic.h"
#include "engine/ui/Button.h"
#include "platform/kit/KitViews.h"
#include "platform/store/StoreKit.h"

namespace platform::store {

using kit::Box;
using kit::Fill;
using kit::Label;

namespace {

// Half of the 1334 unit height given to the shade. Positions count from the parent's centre, so
// the bottom edge lies at -667.
constexpr float kScreenHalfHeight = 667.0f;
constexpr float kCardHeight = 560.0f;
const engine::Color kShade = engine::Color::Hex(0x000000, 0.55f);
const engine::Color kCard = engine::Color::Hex(0xf7f7f9);
const engine::Color kInk = engine::Color::Hex(0x1c1c1e);
const engine::Color kGrey = engine::Color::Hex(0x6e6e73);
const engine::Color kRule = engine::Color::Hex(0xd1d1d6);
const engine::Color kBlue = engine::Color::Hex(0x0a72e8);

// Takes the language explicitly, so the sheet can speak another language than the game's current
// one.
std::string Term(const char* term, const std::string& language) {
  return engine::Localization::GetTerm(term, language);
}

}  // namespace

SheetParts BuildPurchaseSheet(engine::Object& screen, const Product& product, const std::string& language) {
  SheetParts parts;
  // The shade swallows every touch meant for the game below.
  engine::Object* sheet = &Fill(screen, "PurchaseSheet", {0, 0}, {750, 1334}, kShade)->GetObject();
  parts.sheet = sheet;
  // -667 + 280 = -387: the card's centre sits half a card above the bottom edge, and its top
  // reaches -107.
  const float cardY = -kScreenHalfHeight + kCardHeight / 2;
  engine::Object* card =
      &Fill(*sheet, "Card", {0, cardY}, {750, kCardHeight}, kCard, "art/store/sheet_card.svg")->GetObject();
  // Decoration gives up its raycast target, so it takes no touches of its own.
  Fill(*card, "Grabber", {0, kCardHeight / 2 - 22}, {90, 10}, kRule, "art/store/pill.svg")->SetRaycastTarget(false);
  Label(*card, "Header", Term("Store_SheetTitle", language), {0, 220}, {680, 44}, 30, kInk, true);
  Fill(*card, "Rule", {0, 186}, {690, 2}, kRule)->SetRaycastTarget(false);
  Fill(*card, "Icon", {-270, 110}, {110, 110}, engine::Color::White(), "art/store/app_icon.svg")
      ->SetRaycastTarget(false);
  engine::Text* title = Label(*card, "Product", product.title, {60, 132}, {520, 48}, 32, kInk, true);
  title->SetAlignment(engine::TextAlignH::Left, engine::TextAlignV::Middle);
  engine::Text* game = Label(*card, "Game", "Paddle Nova", {60, 88}, {520, 36}, 24, kGrey);
  game->SetAlignment(engine::TextAlignH::Left, engine::TextAlignV::Middle);
  Fill(*card, "Rule2", {0, 34}, {690, 2}, kRule)->SetRaycastTarget(false);
  engine::Text* kind = Label(*card, "Kind", Term("Store_InAppPurchase", language), {-120, -10}, {420, 40}, 26, kGrey);
  kind->SetAlignment(engine::TextAlignH::Left, engine::TextAlignV::Middle);
  engine::Text* price = Label(*card, "Price", product.priceText, {190, -10}, {300, 44}, 32, kInk, true);
  price->SetAlignment(engine::TextAlignH::Right, engine::TextAlignV::Middle);

  engine::Object* buy = &Fill(*card, "Buy", {0, -110}, {660, 96}, kBlue, "art/store/pill.svg")->GetObject();
  Label(*buy, "Text", Term("Store_Buy", language), {0, 0}, {600, 90}, 34, engine::Color::White(), true);
  parts.buy = buy;
  parts.buyButton = buy->AddComponent<engine::Button>();
  engine::Object* cancel = Box(*card, "Cancel", {0, -205}, {400, 70});
  // An invisible hit area behind the word.
  cancel->AddComponent<engine::Image>()->SetColor(engine::Color::Hex(0xffffff, 0.0f));
  Label(*cancel, "Text", Term("Store_Cancel", language), {0, 0}, {400, 70}, 30, kBlue);
  parts.cancel = cancel;
  parts.cancelButton = cancel->AddComponent<engine::Button>();
  // Built now but hidden; ShowSheetProcessing swaps it in for the buttons, in the space they
  // leave.
  Label(*card, "Processing", Term("Store_Processing", language), {0, -140}, {660, 60}, 30, kGrey)
      ->GetObject()
      .SetActive(false);
  // Last among the screen's children, so the sheet is drawn over its siblings.
  sheet->SetAsLastSibling();
  return parts;
}

// Only toggles objects that exist already, so calling it twice changes nothing more. Hiding the
// buttons also makes StoreClient::BuyButton and CancelButton return nullptr, since both ask for an
// active object.
void ShowSheetProcessing(engine::Object& sheet, const std::string&) {
  engine::Object* card = sheet.Find("Card");
  if (!card) return;
  for (const char* name : {"Buy", "Cancel"})
    if (engine::Object* o = card->Find(name)) o->SetActive(false);
  if (engine::Object* o = card->Find("Processing")) o->SetActive(true);
}

}  // namespace platform::store
