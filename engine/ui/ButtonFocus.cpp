/*
 * Moves a keyboard focus among its object's buttons and marks it with a ring. Update gathers the
 * candidates, drops a focus that is no longer among them, picks the next button from Tab or the
 * arrows, places the ring and finally handles Enter. focused_ holds the button's object, and
 * Focused looks the Button up again on each use.
 */
#include "engine/ui/ButtonFocus.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/EventSystem.h"
#include "engine/render/Graphic.h"
#include "engine/ui/Button.h"

namespace engine {

namespace {
constexpr float kRingMargin = 12;

Vec2 WorldCentre(const Button* b) {
  const Object& o = b->GetObject();
  Rect r = o.LocalRect();
  return o.LocalToWorld({r.x + r.w / 2, r.y + r.h / 2});
}
}  // namespace

// In the owner's units, so that rows and steps do not depend on the canvas scale.
Vec2 ButtonFocus::Centre(const Button* b) const { return GetObject().WorldToLocal(WorldCentre(b)); }

Button* ButtonFocus::Focused() const {
  return focused_ ? focused_->GetComponent<Button>() : nullptr;
}

void ButtonFocus::Focus(Button* button) {
  focused_ = button ? &button->GetObject() : nullptr;
  PlaceRing();
}

std::vector<Button*> ButtonFocus::Candidates() const {
  std::vector<Button*> out;
  for (Button* b : GetObject().GetComponentsInChildren<Button>()) {
    if (b->Interactable() && b->GetObject().ActiveInHierarchy()) out.push_back(b);
  }
  // Reading order: rows from the top (y up), then left to right. Buttons
  // whose centres are within a few units count as one row.
  std::stable_sort(out.begin(), out.end(), [this](Button* a, Button* b) {
    Vec2 ca = Centre(a), cb = Centre(b);
    if (std::fabs(ca.y - cb.y) > 4) return ca.y > cb.y;
    return ca.x < cb.x;
  });
  return out;
}

// Needs a current focus, since Centre dereferences it unchecked; returns null when no button lies
// that way. (dx, dy) is a unit vector, y up.
Button* ButtonFocus::Step(const std::vector<Button*>& buttons, float dx, float dy) const {
  Button* current = Focused();
  Vec2 from = Centre(current);
  Button* best = nullptr;
  float bestScore = 0;
  for (Button* b : buttons) {
    if (b == current) continue;
    Vec2 c = Centre(b);
    float along = (c.x - from.x) * dx + (c.y - from.y) * dy;
    float across = std::fabs((c.x - from.x) * dy - (c.y - from.y) * dx);
    // Only what lies within 45 degrees of the arrow counts as that way.
    if (along <= 1 || across > along) continue;
    // Straight ahead beats a nearer button far off to the side.
    float score = along + 2 * across;
    // For the right arrow, an offset of (100, 0) scores 100 and a nearer one of (60, 40) scores 60
    // + 2 * 40 = 140, so the first wins. On a tie the earlier candidate stays.
    if (!best || score < bestScore) {
      best = b;
      bestScore = score;
    }
  }
  return best;
}

void ButtonFocus::Update() {
  EventSystem& events = GetWorld().Events();
  if (events.KeyboardTaken() || events.KeyboardFocus()) return;
  if (condition_ && !condition_()) return;
  std::vector<Button*> buttons = Candidates();
  Button* current = Focused();
  // A focus that is no longer a candidate counts as none: Tab or an arrow then starts at the first
  // button, and without a key the focus is cleared below.
  if (current && std::find(buttons.begin(), buttons.end(), current) == buttons.end()) current = nullptr;
  if (buttons.empty()) {
    Focus(nullptr);
    return;
  }
  Button* next = current;
  if (events.WasKeyPressed(Key::Tab)) {
    if (!current) {
      next = buttons.front();
    } else {
      auto at = std::find(buttons.begin(), buttons.end(), current) - buttons.begin();
      auto n = static_cast<std::ptrdiff_t>(buttons.size());
      // Adding n first keeps the remainder from going negative: with 3 buttons, Shift+Tab at index
      // 0 gives (0 + 3 - 1) % 3 = 2.
      at = events.WasKeyPressedWithShift(Key::Tab) ? (at + n - 1) % n : (at + 1) % n;
      next = buttons[static_cast<size_t>(at)];
    }
  } else {
    const struct {
      Key key;
      float dx, dy;
    } arrows[] = {{Key::Left, -1, 0}, {Key::Right, 1, 0}, {Key::Up, 0, 1}, {Key::Down, 0, -1}};
    for (const auto& a : arrows) {
      if (!events.WasKeyPressed(a.key)) continue;
      if (!current) {
        next = buttons.front();
      } else if (Button* b = Step(buttons, a.dx, a.dy)) {
        next = b;
      }
      break;
    }
  }
  if (next != Focused()) Focus(next);
  // Placed again even when the focus is unchanged, as the button may have moved or been resized,
  // and OnDisable hides the ring without clearing the focus.
  PlaceRing();
  // Comes last because a listener may destroy the button or other objects used above.
  if (next && events.WasKeyPressed(Key::Enter)) next->Click();
}

void ButtonFocus::OnDisable() {
  if (ring_) ring_->SetActive(false);
}

void ButtonFocus::PlaceRing() {
  Button* b = Focused();
  if (!b) {
    if (ring_) ring_->SetActive(false);
    return;
  }
  if (!ring_) {
    Object* ring = GetWorld().CreateObject("FocusRing", &GetObject());
    Image* image = ring->AddComponent<Image>();
    image->SetPicture(kRingPicture);
    image->SetRaycastTarget(false);
    ring_ = ring;
  }
  Object& target = b->GetObject();
  Rect r = target.LocalRect();
  Vec2 scale = target.WorldScale();
  Vec2 mine = GetObject().WorldScale();
  ring_->SetActive(true);
  ring_->SetPivot({0.5f, 0.5f});
  Vec2 at = WorldCentre(b);
  ring_->SetWorldPosition(Vec3{at.x, at.y, 0});
  // World size over the owner's scale gives the owner's units: a 100 by 40 button at twice the
  // owner's scale becomes 200 by 80, then 224 by 104 with the margin on both sides.
  ring_->SetSize({(r.w * scale.x) / mine.x + 2 * kRingMargin, (r.h * scale.y) / mine.y + 2 * kRingMargin});
  ring_->SetAsLastSibling();
}

}  // namespace engine
