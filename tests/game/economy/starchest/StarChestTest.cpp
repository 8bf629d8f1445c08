/*
 * Checks the star chest from the draw of its two items to the popup that pays them out. The first
 * tests call the ordering and drawing functions directly; the others build a world with player
 * data, a popup manager and a chest on a strip, then step it frame by frame. Stars and the count
 * of opened chests live in the player data, and the chest shows what is left after 20 stars for
 * each opening. Opening pays at once and the show only catches up, so the tests look at the data
 * first and at the texts and flights later. Data and manager must exist before the popup templates
 * are filled in and a chest is made.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/render/Graphic.h"
#include "engine/ui/Button.h"
#include "engine/util/Random.h"
#include "game/economy/starchest/StarChest.h"
#include "game/economy/starchest/StarChestWidgets.h"
#include "tests/game/economy/EconomyFixture.h"

namespace game {
namespace {

using economy_test::EconomyFixture;

// Relies on the order of EUseItem: the boosters come after the other items, starting with
// BOOSTER_LONGBAR. A non-booster kind added behind it would be counted as a booster.
bool IsBooster(EUseItem kind) {
  return static_cast<int>(kind) >= static_cast<int>(EUseItem::BOOSTER_LONGBAR);
}

class StarChestFixture : public EconomyFixture {
 protected:
  void SetUp() override {
    EconomyFixture::SetUp();
    MakeData(1000);
    MakeManager();
    // Has to follow MakeManager(), which provides the list that the chest popup's template is put
    // into.
    FillStarChestPopups(*list);
  }
  // Stages of three stars, the rest on one last stage.
  void SetStars(int total) {
    // 39 stars become levels 1 to 13 with three each; 7 become 3, 3 and 1 on levels 1 to 3. Levels
    // beyond those needed are not cleared, so a smaller total after a larger one needs fresh
    // player data.
    int level = 1;
    for (; total >= 3; total -= 3) data->SetLevelStartCount(level++, 3);
    if (total > 0) data->SetLevelStartCount(level, total);
  }
  StarChestStatus* MakeChest() {
    engine::Object* strip = world->CreateObject("Strip");
    chest = BuildStarChest(*strip, {0, 0});
    Frame();
    return chest;
  }
  std::string ChestText() const { return chest->StarText->GetText(); }
  bool ChestEnabled() const { return chest->chestButton->Interactable(); }
  bool Shaking() const { return chest->chestAnimator->GetBool("isMove"); }
  // Asks the manager directly instead of clicking the chest, so the button's enabled state plays
  // no part. Returns null if no popup came up; otherwise one frame has run, and the rewards can be
  // read.
  StarChestPopup* OpenPopup() {
    manager->OnClickStarChest();
    engine::Object* o = world->FindObject("Popup_StarChestOpen");
    if (!o) return nullptr;
    Frame();
    return o->GetComponent<StarChestPopup>();
  }
  // Steps frames until `done` holds, at most `seconds` long.
  bool RunUntil(const std::function<bool()>& done, float seconds) {
    for (float t = 0; t < seconds; t += economy_test::kFrame) {
      if (done()) return true;
      Frame();
    }
    // The loop tests before each step, so this last look catches a condition that only the final
    // frame fulfilled.
    return done();
  }
  int Items() const {
    // Starts at 1 to leave out NONE and stops before LAST, so the sum covers items and boosters
    // but not coins.
    int sum = 0;
    for (int k = 1; k < static_cast<int>(EUseItem::LAST); ++k)
      sum += data->GetStock(static_cast<EUseItem>(k));
    return sum;
  }

  // Set by MakeChest() and belongs to the world, so it dangles once the world is replaced until
  // MakeChest() runs again.
  StarChestStatus* chest = nullptr;
};

// The inputs come in both orders, so returning them unchanged would fail. BIGBALL with
// BOOSTER_THREEBALL shows that the booster rule beats the smaller number.
TEST(ChestItemsTest, BoosterGoesFirstOtherwiseTheSmallerKind) {
  struct Case {
    EUseItem a, b, first, second;
  };
  const Case cases[] = {
      {EUseItem::FIREBALL, EUseItem::BIGBALL, EUseItem::BIGBALL, EUseItem::FIREBALL},
      {EUseItem::BIGBALL, EUseItem::MISSILE, EUseItem::BIGBALL, EUseItem::MISSILE},
      {EUseItem::BOOSTER_LONGBAR, EUseItem::FIREBALL, EUseItem::BOOSTER_LONGBAR, EUseItem::FIREBALL},
      {EUseItem::BIGBALL, EUseItem::BOOSTER_THREEBALL, EUseItem::BOOSTER_THREEBALL, EUseItem::BIGBALL},
      {EUseItem::LIGHTNINGBALL, EUseItem::FIREBALL, EUseItem::FIREBALL, EUseItem::LIGHTNINGBALL},
  };
  for (const Case& c : cases) {
    ChestItems items = OrderChestItems(c.a, c.b);
    EXPECT_EQ(items.first, c.first) << static_cast<int>(c.a) << "," << static_cast<int>(c.b);
    EXPECT_EQ(items.second, c.second) << static_cast<int>(c.a) << "," << static_cast<int>(c.b);
  }
}

TEST(ChestItemsTest, TwoDifferentKindsOneOfThemABigOrFireBall) {
  std::set<int> seen;
  // Fixed seeds make the draws repeatable, and a failure prints the seed that caused it.
  for (uint32_t seed = 0; seed < 400; ++seed) {
    engine::Random::Seed(seed);
    ChestItems items = DrawChestItems();
    ASSERT_NE(items.first, items.second) << seed;
    ASSERT_FALSE(IsBooster(items.first) && IsBooster(items.second)) << seed;
    const bool basic = items.first == EUseItem::BIGBALL || items.first == EUseItem::FIREBALL ||
                       items.second == EUseItem::BIGBALL || items.second == EUseItem::FIREBALL;
    ASSERT_TRUE(basic) << seed;
    for (EUseItem k : {items.first, items.second}) {
      ASSERT_GE(static_cast<int>(k), 1);
      ASSERT_LE(static_cast<int>(k), 7);
      seen.insert(static_cast<int>(k));
    }
  }
  // The values were checked to lie between 1 and 7, so seven distinct ones mean that each kind
  // came up at least once.
  EXPECT_EQ(seen.size(), 7u) << "every kind can come out";
}

// The number shown is stars minus 20 per opened chest, and the fill is that number over 20. With
// 39 stars and one opening, 39 - 20 = 19 and 19 / 20 = 0.95. With none opened the text still says
// 39, while the fill stops at 1.
TEST_F(StarChestFixture, ChestShowsTheStarsTowardsTheNextChest) {
  struct Case {
    int stars, opened;
    const char* text;
    float fill;
    bool enabled;
  };
  const Case cases[] = {
      {0, 0, "0 / 20", 0.0f, false},
      {7, 0, "7 / 20", 0.35f, false},
      {20, 0, "20 / 20", 1.0f, true},
      {39, 0, "39 / 20", 1.0f, true},
      {39, 1, "19 / 20", 0.95f, false},
      // More opened than the stars pay for (an old save): nothing below zero.
      {10, 1, "0 / 20", 0.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    data->SetStarBoxOpenCount(c.opened);
    SetStars(c.stars);
    ASSERT_EQ(data->GetTotalStarCount(), c.stars);
    MakeChest();
    EXPECT_EQ(ChestText(), c.text);
    EXPECT_NEAR(chest->StarGauge->FillAmount(), c.fill, 1e-4);
    EXPECT_EQ(ChestEnabled(), c.enabled);
    EXPECT_EQ(Shaking(), c.enabled);
    world->Destroy(&chest->GetObject());
    Frame();
    // Each case needs a new world, because stars set for one case would remain in the next. Data,
    // manager and list belong to the old world and are made again in the same order as in SetUp().
    world.reset();
    world = std::make_unique<engine::World>();
    MakeData(1000);
    MakeManager();
    FillStarChestPopups(*list);
  }
}

TEST_F(StarChestFixture, ChestFollowsAnOpeningAndArrivingStars) {
  SetStars(39);
  MakeChest();
  // The opening is written straight to the data, with no popup involved; the chest picks it up on
  // the next frame.
  data->SetStarBoxOpenCount(1);
  Frame();
  EXPECT_EQ(ChestText(), "19 / 20");
  EXPECT_FALSE(ChestEnabled());
  EXPECT_FALSE(Shaking());

  const size_t before = chest->GetObject().Children().size();
  // No frame runs between this call and the checks, so the count, the sparkle and the button must
  // all change inside GetStar().
  chest->GetStar();
  EXPECT_EQ(ChestText(), "20 / 20");
  EXPECT_GT(chest->GetObject().Children().size(), before) << "a sparkle for the star";
  EXPECT_TRUE(ChestEnabled());
  EXPECT_TRUE(Shaking());
}

TEST_F(StarChestFixture, DisabledChestOpensNothing) {
  SetStars(5);
  MakeChest();
  chest->chestButton->Click();
  Frame();
  EXPECT_EQ(world->FindObject("Popup_StarChestOpen"), nullptr);
}

TEST_F(StarChestFixture, OpeningCreditsCoinsTwoItemsAndSpendsTwentyStars) {
  // 39 stars pay for one chest and leave 19, so no second one is offered and the popup can close
  // by itself.
  SetStars(39);
  MakeChest();
  chest->chestButton->Click();
  engine::Object* o = world->FindObject("Popup_StarChestOpen");
  ASSERT_NE(o, nullptr);
  Frame();
  auto* popup = o->GetComponent<StarChestPopup>();
  ASSERT_NE(popup, nullptr);
  const auto& amounts = starchest_widgets::kGoldAmounts;
  // The amount is drawn at random, so the test accepts any from the list and uses the drawn value
  // from there on.
  EXPECT_NE(std::find(amounts.begin(), amounts.end(), popup->goldValue), amounts.end());
  EXPECT_EQ(data->Gold(), 1000 + popup->goldValue);
  EXPECT_EQ(popup->rewardGoldText->GetText(), "+" + std::to_string(popup->goldValue));
  EXPECT_EQ(Items(), 2);
  EXPECT_EQ(data->GetStock(popup->rewarditem_1), 1);
  EXPECT_EQ(data->GetStock(popup->rewarditem_2), 1);
  // The stock is already 1 here; the text keeps the old count until the item has landed.
  EXPECT_EQ(popup->showItemValue_0->GetText(), "0") << "the count before the gift";
  EXPECT_EQ(popup->showItemSprite_0->Picture(), popup->SpriteOf(popup->rewarditem_1));
  EXPECT_EQ(popup->rewardImages[2]->Picture(), popup->SpriteOf(popup->rewarditem_2));
  EXPECT_EQ(data->StarBoxOpenCount(), 1);
  EXPECT_FALSE(popup->closeButton->ActiveSelf());

  // The back key waits for the close button.
  popup->PressedBackKey();
  Run(0.3f);
  EXPECT_FALSE(o->IsDestroyed());
  EXPECT_EQ(chest->StarText->GetText(), "19 / 20");

  // Presentation and flights; the last landing closes (no other chest full).
  ASSERT_TRUE(RunUntil([popup] { return popup->moveAnimations == 0; }, 4.0f));
  EXPECT_TRUE(popup->closeButton->ActiveSelf());
  EXPECT_EQ(popup->showItemValue_0->GetText(), "1");
  EXPECT_EQ(popup->showItemValue_1->GetText(), "1");
  for (auto& effect : popup->showParticles) EXPECT_TRUE(effect->ActiveSelf());
  // The popup closes and is destroyed in this second, so `popup` and `o` must not be used
  // afterwards.
  Run(1.0f);
  EXPECT_EQ(world->FindObject("Popup_StarChestOpen"), nullptr);
}

TEST_F(StarChestFixture, SecondFullChestIsOfferedAndPaysAgain) {
  // 45 stars pay for two chests: 25 are left after the first, enough for the offer, and 5 after
  // the second.
  SetStars(45);
  MakeChest();
  StarChestPopup* popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  // Kept aside because the second opening reuses the same popup and overwrites goldValue.
  const int firstGold = popup->goldValue;
  ASSERT_TRUE(RunUntil([popup] { return popup->animator->CurrentState() == "OneMore"; }, 4.0f));
  Run(0.4f);
  EXPECT_TRUE(popup->openButton->ActiveSelf());

  popup->openButton->GetComponent<engine::Button>()->Click();
  EXPECT_EQ(data->StarBoxOpenCount(), 2);
  EXPECT_EQ(data->Gold(), 1000 + firstGold + popup->goldValue);
  EXPECT_EQ(Items(), 4);
  EXPECT_FALSE(popup->closeButton->ActiveSelf());
  Frame();
  EXPECT_EQ(chest->StarText->GetText(), "5 / 20");
  // Five stars left: this time the popup closes by itself.
  Run(4.0f);
  EXPECT_EQ(world->FindObject("Popup_StarChestOpen"), nullptr);
}

TEST_F(StarChestFixture, BackKeyDeclinesTheOffer) {
  SetStars(45);
  MakeChest();
  StarChestPopup* popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(RunUntil([popup] { return popup->animator->CurrentState() == "OneMore"; }, 4.0f));
  // At the offer the back key does close, unlike during the show. Only the first chest stays
  // spent, leaving 45 - 20 = 25 stars.
  popup->PressedBackKey();
  Run(1.0f);
  EXPECT_EQ(world->FindObject("Popup_StarChestOpen"), nullptr);
  EXPECT_EQ(data->StarBoxOpenCount(), 1);
  EXPECT_EQ(ChestText(), "25 / 20");
  EXPECT_TRUE(ChestEnabled());
}

TEST_F(StarChestFixture, MissingListsStillCredit) {
  SetStars(20);
  MakeChest();
  // A template without coin amounts or item pictures.
  engine::Template bare = starchest_widgets::StarChestPopupTemplate();
  // The original builder is copied before bare.build is replaced, and the lambda holds it by
  // value. Calling bare.build from inside the new one would call itself.
  auto build = bare.build;
  bare.build = [build](engine::Object& root) {
    build(root);
    auto* popup = root.GetComponent<StarChestPopup>();
    popup->getGoldList.clear();
    popup->itemAndSprites.clear();
  };
  // Replaces the template that SetUp() put in, so it must come before OpenPopup().
  list->Set(EPopup::Popup_StarChestOpen, bare);
  StarChestPopup* popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(data->Gold(), 1000);
  EXPECT_EQ(popup->goldValue, 0);
  EXPECT_EQ(Items(), 2);
  EXPECT_EQ(popup->showItemSprite_0->Picture(), "");
  EXPECT_EQ(data->StarBoxOpenCount(), 1);
  Run(4.0f);
  EXPECT_EQ(world->FindObject("Popup_StarChestOpen"), nullptr);
}

}  // namespace
}  // namespace game
