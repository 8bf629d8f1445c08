// The world calls FixedUpdate, Update and LateUpdate only on components
// whose class overrides them; whichever way a class overrides a hook, it
// must still be called, in attachment order, and never after it is freed.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "tests/support/Journal.h"

namespace {

using engine::Component;
using engine::Object;
using engine::World;
using testing::ElementsAre;
using testing::IsEmpty;
using testsupport::Journal;

// Writes "<tag>.<hook>" lines; the subclasses below override different
// hooks in the ways a game class can.
class Noter : public Component {
 public:
  Noter(Journal& journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}

 protected:
  void Note(const char* hook) { journal_.Add(tag_ + "." + hook); }
  Journal& Lines() { return journal_; }

 private:
  Journal& journal_;
  std::string tag_;
};

class Plain : public Noter {
 public:
  using Noter::Noter;
};

class PublicFixed : public Noter {
 public:
  using Noter::Noter;
  void FixedUpdate() override { Note("FixedUpdate"); }
};

class ProtectedUpdate : public Noter {
 public:
  using Noter::Noter;

 protected:
  void Update() override { Note("Update"); }
};

class PrivateLate : public Noter {
 public:
  using Noter::Noter;

 private:
  void LateUpdate() override { Note("LateUpdate"); }
};

// Overrides nothing itself; its base overrides all three.
class AllThree : public Noter {
 public:
  using Noter::Noter;
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
};
class Inherited : public AllThree {
 public:
  using AllThree::AllThree;
};

TEST(HookListTest, WhatEachClassIsKnownToOverride) {
  using engine::hooks::kFixedUpdate, engine::hooks::kUpdate, engine::hooks::kLateUpdate;
  struct Case {
    const char* name;
    unsigned char hooks;
    unsigned char expected;
  };
  // Hooks a class hides from Object count as overridden: calling a no-op
  // costs little, missing a hook would be a fault.
  const Case cases[] = {
      {"Component", Object::HooksOf<Component>(), 0},
      {"Plain", Object::HooksOf<Plain>(), 0},
      {"PublicFixed", Object::HooksOf<PublicFixed>(), kFixedUpdate},
      {"ProtectedUpdate", Object::HooksOf<ProtectedUpdate>(), kUpdate},
      {"PrivateLate", Object::HooksOf<PrivateLate>(), kLateUpdate},
      {"AllThree", Object::HooksOf<AllThree>(), kFixedUpdate | kUpdate | kLateUpdate},
      {"Inherited", Object::HooksOf<Inherited>(), kFixedUpdate | kUpdate | kLateUpdate},
  };
  for (const Case& c : cases) EXPECT_EQ(c.hooks, c.expected) << c.name;
}

class HookListWorldTest : public testing::Test {
 protected:
  Journal journal;
  World world;
};

TEST_F(HookListWorldTest, EveryOverriddenHookRunsInAttachmentOrder) {
  Object* a = world.CreateObject("a");
  Object* b = world.CreateObject("b");
  a->AddComponent<Inherited>(journal, "inherited");
  b->AddComponent<Plain>(journal, "plain");
  b->AddComponent<PrivateLate>(journal, "late");
  a->AddComponent<PublicFixed>(journal, "fixed");
  b->AddComponent<ProtectedUpdate>(journal, "update");
  world.Tick(0.02f);  // one physics step
  EXPECT_THAT(journal.Take(), ElementsAre("inherited.FixedUpdate", "fixed.FixedUpdate", "inherited.Update",
                                          "update.Update", "inherited.LateUpdate", "late.LateUpdate"));
}

TEST_F(HookListWorldTest, SwitchedOffComponentsAreSkippedAndResumeWhenBackOn) {
  Object* o = world.CreateObject("o");
  auto* all = o->AddComponent<AllThree>(journal, "all");
  world.Tick(0.02f);
  journal.Clear();
  all->SetEnabled(false);
  world.Tick(0.02f);
  EXPECT_THAT(journal.Take(), IsEmpty());
  all->SetEnabled(true);
  o->SetActive(false);
  world.Tick(0.02f);
  EXPECT_THAT(journal.Take(), IsEmpty());
  o->SetActive(true);
  world.Tick(0.02f);
  EXPECT_THAT(journal.Take(), ElementsAre("all.FixedUpdate", "all.Update", "all.LateUpdate"));
}

// Components destroyed alone, with their object, with an ancestor, or added
// to an object already destroyed are dropped from every list at the end of
// the frame (the sanitizer build sees any call into freed memory).
TEST_F(HookListWorldTest, DestroyedComponentsLeaveTheListsWhenFreed) {
  enum class How { Component, Object, Ancestor, AddedAfterDestroy };
  for (How how : {How::Component, How::Object, How::Ancestor, How::AddedAfterDestroy}) {
    SCOPED_TRACE(static_cast<int>(how));
    World w;
    Journal j;
    Object* root = w.CreateObject("root");
    Object* child = w.CreateObject("child", root);
    auto* kept = w.CreateObject("kept")->AddComponent<AllThree>(j, "kept");
    auto* gone = child->AddComponent<AllThree>(j, "gone");
    w.Tick(0.02f);
    j.Clear();
    switch (how) {
      case How::Component:
        w.DestroyComponent(gone);
        break;
      case How::Object:
        w.Destroy(child);
        break;
      case How::Ancestor:
        w.Destroy(root);
        break;
      case How::AddedAfterDestroy:
        w.Destroy(root);
        child->AddComponent<AllThree>(j, "late");
        break;
    }
    w.Tick(0.02f);  // frees at its end
    j.Clear();
    w.Tick(0.02f);
    EXPECT_THAT(j.Take(), ElementsAre("kept.FixedUpdate", "kept.Update", "kept.LateUpdate"));
    EXPECT_FALSE(kept->IsDestroyed());
  }
}

TEST_F(HookListWorldTest, ComponentsAddedDuringAPassWaitForTheNextOne) {
  class Adder : public Noter {
   public:
    using Noter::Noter;
    void Update() override {
      Note("Update");
      if (!added_) GetObject().AddComponent<AllThree>(Lines(), "new");
      added_ = true;
    }

   private:
    bool added_ = false;
  };
  world.CreateObject("o")->AddComponent<Adder>(journal, "adder");
  world.Tick(0.02f);
  // Not started yet, the new one sits out this frame's LateUpdate too.
  EXPECT_THAT(journal.Take(), ElementsAre("adder.Update"));
  world.Tick(0.02f);
  EXPECT_THAT(journal.Take(), ElementsAre("new.FixedUpdate", "adder.Update", "new.Update", "new.LateUpdate"));
}

}  // namespace
