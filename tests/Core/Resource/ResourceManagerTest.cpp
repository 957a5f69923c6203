/*
 * Tests the resource manager's per-type, per-name caches and the counted handles it gives out.
 * Probe counts live instances and appends its load, unload and delete steps to a shared event
 * list, so each test can check what happened and in what order. The fixture resets that state,
 * captures the log, and shuts the singleton registry down after each test to prove nothing is left
 * alive. The tests cover sharing, release on the last handle, failing init, load and unload,
 * handles that outlive the manager, and resources that hold other resources.
 */
#include "Core/Resource/ResourceManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "Core/Base/Log.h"
#include "Core/Base/SingletonRegistry.h"
#include "tests/Support/RecordingLogOutput.h"

namespace {

using Events = std::vector<base::WString>;

// A resource whose steps fail when a test asks, recording what happens to it.
class Probe : public resource::Resource {
 public:
  // Incremented on construction and decremented on destruction. TearDown and several tests expect
  // it to be zero once everything has been freed.
  static inline int alive = 0;
  // Static, so a probe's entries survive its own deletion. SetUp clears it before each test.
  static inline Events events;
  // Static rather than a member, because OnInit runs inside Get, before a test holds a handle
  // through which it could set a member.
  static inline QLResultEnum initResult = QL_OK;

  Probe() { ++alive; }
  ~Probe() override {
    --alive;
    // Records the name while the object is still intact, so a test can tell which resource was
    // freed and when.
    events.push_back(u"delete " + GetName());
  }

  // Sends the release to the manager, which decides whether this was the last use and whether to
  // unload and free the object.
  QLResultEnum Release() override { return resource::ResourceManager::Instance()->Release(this); }

  // Per-instance results, set through the handle after Get and before the call they should fail.
  QLResultEnum loadResult = QL_OK;
  QLResultEnum unloadResult = QL_OK;
  // What this resource keeps of others, as an atlas image keeps its atlas.
  resource::ResourceHandle<Probe> held;

 protected:
  // Reports nothing to the event list, so a failed init shows up only as the delete that follows
  // it.
  QLResultEnum OnInit() override { return initResult; }
  // Records the attempt before returning the result, so failed loads appear in the events too.
  QLResultEnum DoLoad() override {
    events.push_back(u"load " + GetName());
    return loadResult;
  }
  QLResultEnum DoUnload() override {
    events.push_back(u"unload " + GetName());
    return unloadResult;
  }
};

// A type of its own, with a cache of its own.
class OtherProbe : public Probe {
 public:
  // The same body as Probe's. Repeating it makes this point to an OtherProbe, not a Probe, when
  // the manager's Release is called.
  QLResultEnum Release() override { return resource::ResourceManager::Instance()->Release(this); }
};

class ResourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The statics persist across tests, so each test starts from zero, no events and a succeeding
    // init.
    Probe::alive = 0;
    Probe::events.clear();
    Probe::initResult = QL_OK;
    // Lets tests compare exact log lines, which arrive wrapped in the HTML output's div markup.
    base::MainLog::Instance()->AddHtmlOutput(new testing_support::RecordingLogOutput(logged_));
  }
  // Whatever a test left cached goes with the manager; nothing may survive it.
  void TearDown() override {
    // Destroying the manager must free everything still cached. A nonzero count here means a
    // resource leaked.
    SingletonRegistry::Shutdown();
    EXPECT_EQ(Probe::alive, 0);
  }

  // Defaults to Probe, so most tests write only the name.
  template <class T = Probe>
  static resource::ResourceHandle<T> Get(const base::WString& name) {
    return resource::ResourceManager::Instance()->Get<T>(name);
  }
  // Probe's cache only. OtherProbe resources go into a cache of their own.
  static resource::ResourceCache<Probe>& Cache() { return resource::ResourceManager::Instance()->GetMap<Probe>(); }

  Events logged_;
};

using ResourceHandleTest = ResourceTest;
using ResourceManagerTest = ResourceTest;

// An UnLoad before any load and a second Load both return QL_OK and only log a warning. DoLoad
// runs once in all.
TEST_F(ResourceTest, LoadingOrUnloadingTwiceOnlyLogs) {
  auto font = Get(u"a.png");
  EXPECT_EQ(font->UnLoad(), QL_OK);
  EXPECT_EQ(logged_.back(), u"<div class=\"block\">Trying to UnLoad already unloaded resource 'a.png'.\n</div>");
  ASSERT_EQ(font->Load(), QL_OK);
  EXPECT_EQ(font->Load(), QL_OK);
  EXPECT_EQ(logged_.back(), u"<div class=\"block\">Trying to Load already loaded resource 'a.png'.\n</div>");
  EXPECT_EQ(Probe::events, Events{u"load a.png"});
}

// The loader's own code, 7, comes back untouched. The resource stays unloaded, so the next Load
// calls DoLoad again.
TEST_F(ResourceTest, AFailedLoadIsReturnedUnchangedAndTriedAgainLater) {
  auto font = Get(u"a");
  font->loadResult = QLResultEnum{7};
  EXPECT_EQ(font->Load(), 7);
  EXPECT_FALSE(font->IsLoaded());
  font->loadResult = QL_OK;
  EXPECT_EQ(font->Load(), QL_OK);
  EXPECT_TRUE(font->IsLoaded());
}

TEST_F(ResourceHandleTest, CopiesAndMovesCountEachUseOnce) {
  auto font = Get(u"a");
  {
    // A copy adds a use. A move transfers one, leaving its source empty and the count unchanged.
    auto copy = font;
    EXPECT_EQ(font.UseCount(), 2);
    auto moved = std::move(copy);
    EXPECT_EQ(copy.Get(), nullptr);
    resource::ResourceHandle<Probe> assigned;
    assigned = std::move(moved);
    EXPECT_EQ(assigned.Get(), font.Get());
    EXPECT_EQ(font.UseCount(), 2);
  }
  // Once the inner handles are gone the count is back to one, and nothing was unloaded or deleted
  // along the way.
  EXPECT_EQ(font.UseCount(), 1);
  EXPECT_TRUE(Probe::events.empty());
}

// Copy and move assignment from the same handle must both leave the count at one. If assignment
// released before it took, the count would reach zero and the resource would be unloaded and
// deleted.
TEST_F(ResourceHandleTest, AssigningAHandleToItselfKeepsTheResource) {
  auto font = Get(u"a");
  ASSERT_EQ(font->Load(), QL_OK);
  auto& same = font;
  font = same;
  EXPECT_EQ(font.UseCount(), 1);
  font = std::move(same);
  EXPECT_EQ(font.UseCount(), 1);
  EXPECT_TRUE(font->IsLoaded());
  EXPECT_EQ(Probe::events, Events{u"load a"});
}

TEST_F(ResourceHandleTest, AssignmentReleasesWhatTheHandleHeld) {
  auto first = Get(u"a");
  auto second = Get(u"b");
  // first held the only use of "a", so giving it "b" frees "a". There is no unload event because
  // "a" was never loaded.
  first = second;
  EXPECT_EQ(Probe::events, Events{u"delete a"});
  EXPECT_EQ(second.UseCount(), 2);
  // Assigning an empty handle releases the use. The last one gone removes "b" from the cache.
  first = {};
  second = {};
  EXPECT_EQ(Probe::events, (Events{u"delete a", u"delete b"}));
  EXPECT_TRUE(Cache().empty());
}

// A handle built from a raw pointer has a use count of zero. Copying or releasing it never frees
// the object, so a stack object like builtIn can be wrapped.
TEST_F(ResourceHandleTest, AHandleWithoutACountLeavesItsResourceAlone) {
  Probe builtIn;
  {
    resource::ResourceHandle<Probe> handle(&builtIn);
    auto copy = handle;
    EXPECT_EQ(copy.Get(), &builtIn);
    EXPECT_EQ(copy.UseCount(), 0);
    handle.Release();
  }
  EXPECT_TRUE(Probe::events.empty());
}

// Both Gets return the same object with a count of two. The first release leaves it loaded and
// cached. The last one unloads it, deletes it and empties the cache, in that order.
TEST_F(ResourceManagerTest, GetsOfOneNameShareOneObjectUntilTheLastRelease) {
  auto first = Get(u"font");
  auto second = Get(u"font");
  ASSERT_EQ(first.Get(), second.Get());
  EXPECT_EQ(second.UseCount(), 2);
  ASSERT_EQ(first->Load(), QL_OK);
  first.Release();
  EXPECT_TRUE(second->IsLoaded());
  EXPECT_EQ(Cache().count(u"font"), 1u);
  second.Release();
  EXPECT_EQ(Probe::events, (Events{u"load font", u"unload font", u"delete font"}));
  EXPECT_TRUE(Cache().empty());
}

TEST_F(ResourceManagerTest, ReleasingOneOfManyLeavesTheOthersCached) {
  auto a = Get(u"a");
  auto b = Get(u"b");
  auto c = Get(u"c");
  Probe* kept = c.Get();
  // Only b's entry goes. The cache keeps a and c, and a new Get of "c" finds the same object.
  b.Release();
  EXPECT_EQ(Probe::events, Events{u"delete b"});
  EXPECT_EQ(Cache().size(), 2u);
  EXPECT_EQ(Get(u"c").Get(), kept);
}

// Names are case-sensitive, and a name in another type's cache is a separate object. Probe's cache
// therefore holds only "a.png" and "A.png".
TEST_F(ResourceManagerTest, NamesAndTypesKeepResourcesApart) {
  auto lower = Get(u"a.png");
  auto upper = Get(u"A.png");
  auto other = Get<OtherProbe>(u"a.png");
  EXPECT_NE(lower.Get(), upper.Get());
  EXPECT_NE(lower.Get(), other.Get());
  EXPECT_EQ(Cache().size(), 2u);
}

TEST_F(ResourceManagerTest, AFailedInitOrLoadLeavesNothingBehind) {
  const struct {
    const char* what;
    QLResultEnum initResult;
    QLResultEnum loadResult;
    Events events;
  } cases[] = {
      {"init fails", QL_FAIL, QL_OK, {u"delete a"}},
      {"load fails", QL_OK, QL_FAIL, {u"load a", u"delete a"}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    Probe::events.clear();
    Probe::initResult = test.initResult;
    // The handle tests false when init failed, so the body runs only in the load case. A failed
    // load leaves nothing to unload, so the release deletes directly.
    if (auto font = Get(u"a")) {
      font->loadResult = test.loadResult;
      EXPECT_EQ(font->Load(), test.loadResult);
    }
    EXPECT_EQ(Probe::events, test.events);
    EXPECT_EQ(Probe::alive, 0);
    EXPECT_TRUE(Cache().empty());
  }
}

// A failed unload keeps the resource cached and loaded after its last handle is gone. The next Get
// returns the same object with a count of one, and only the manager's shutdown frees it.
TEST_F(ResourceManagerTest, AResourceWhoseUnloadFailsStaysCachedUntilTheManagerGoes) {
  Probe* kept = nullptr;
  {
    auto font = Get(u"a");
    ASSERT_EQ(font->Load(), QL_OK);
    font->unloadResult = QL_FAIL;
    kept = font.Get();
  }
  // at() throws if "a" left the cache, so this line also proves the entry is still there.
  EXPECT_EQ(Cache().at(u"a").resource, kept);
  auto again = Get(u"a");
  EXPECT_EQ(again.Get(), kept);
  EXPECT_EQ(again.UseCount(), 1);
  EXPECT_TRUE(again->IsLoaded());
  again.Release();

  // Shut down here so the live count is checked in this test. The second shutdown in TearDown then
  // has nothing left to free.
  SingletonRegistry::Shutdown();
  EXPECT_EQ(Probe::alive, 0);
}

TEST_F(ResourceManagerTest, AHandleOutlivingTheManagerFreesItsResource) {
  auto font = Get(u"a");
  ASSERT_EQ(font->Load(), QL_OK);
  auto copy = font;
  SingletonRegistry::Shutdown();
  // copy's release leaves one probe alive, because font still holds it after the manager is gone.
  copy.Release();
  EXPECT_EQ(Probe::alive, 1);

  // A later manager starts with empty caches that the old resource never reaches.
  auto fresh = Get(u"a");
  EXPECT_NE(fresh.Get(), font.Get());
  // Releasing the last handle after shutdown still unloads and deletes the old resource. It does
  // not disturb the fresh manager's entry, which was never loaded, so the events show one load.
  font.Release();
  EXPECT_EQ(Probe::events, (Events{u"load a", u"unload a", u"delete a"}));
  EXPECT_EQ(fresh.UseCount(), 1);
  EXPECT_EQ(Cache().count(u"a"), 1u);
}

// The first block shows a delete of image dropping its held handle, which frees texture right
// after.
TEST_F(ResourceManagerTest, FreeingAResourceReleasesTheResourcesItHolds) {
  // The holder comes first in name order, so the manager meets it before what it holds.
  {
    auto image = Get(u"image");
    image->held = Get(u"texture");
  }
  EXPECT_EQ(Probe::events, (Events{u"delete image", u"delete texture"}));
  EXPECT_TRUE(Cache().empty());

  // The same when the manager frees an image it could not unload.
  Probe::events.clear();
  {
    auto image = Get(u"image");
    image->held = Get(u"texture");
    ASSERT_EQ(image->Load(), QL_OK);
    image->unloadResult = QL_FAIL;
  }
  // The release of image already tried one unload and failed. Shutdown tries again, which is the
  // second unload event, and deleting image then frees texture.
  SingletonRegistry::Shutdown();
  EXPECT_EQ(Probe::events,
            (Events{u"load image", u"unload image", u"unload image", u"delete image", u"delete texture"}));
}

}  // namespace
