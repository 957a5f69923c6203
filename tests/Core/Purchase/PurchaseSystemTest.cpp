/*
 * Tests PurchaseSystem against a FakeStore and against the platform store from Instance. Each test
 * runs inside its own data root, and every catalogue file is written there first. CatalogueTest
 * records each log write in log_. It also binds PurchaseResultDelegate to OnResult, so every
 * broadcast outcome lands in broadcast_ and can run the onResult_ hook. TearDown clears that
 * binding and shuts down the singletons. The tests cover catalogue parsing and damaged files, the
 * busy flag that blocks a second purchase, which listener hears an outcome, and how the offline
 * store defers a failure to Update.
 */
#include "Core/Purchase/PurchaseSystem.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Core/Base/DelegateBindings.h"
#include "Core/Base/Log.h"
#include "Core/Base/SingletonRegistry.h"
#include "tests/Support/DataRoot.h"
#include "tests/Support/RecordingLogOutput.h"

namespace {

using purchase::Product;
using purchase::PurchaseOutcome;
using Heard = std::vector<std::pair<Product*, PurchaseOutcome>>;

// Two products in file order: the first has a price, the second has none. The comment between them
// must not count as a product.
constexpr char kCatalogue[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<xml>\n"
    "  <Product name=\"buy_50_cr\" text=\"50\" price=\"$0.99\" type=\"consumable\" sku=\"gems.50\"/>\n"
    "  <!-- retired offers follow -->\n"
    "  <Product name=\"a\" text=\"b\" type=\"other\" sku=\"gems.a\"/>\n"
    "</xml>\n";

class RecordingListener : public purchase::PurchaseListener {
 public:
  void OnPurchaseCompleted(Product* product) override { heard.emplace_back(product, purchase::kPurchaseCompleted); }
  void OnPurchaseFailed(Product* product) override { heard.emplace_back(product, purchase::kPurchaseFailed); }
  Heard heard;
};

struct Sku : purchase::ProductData {
  // tinyxml2 returns null for a missing attribute, which is mapped to an empty id.
  explicit Sku(const char* id) : id(id ? id : "") {}
  std::string id;
};

class FakeStore : public purchase::StoreBackend {
 public:
  bool IsAvailable() override { return available; }
  void Buy(Product* product, purchase::PurchaseListener* listener) override {
    bought.push_back(product);
    // Keeps the listener the store would answer; the tests expect it to be the system itself, not
    // the caller's listener.
    answerTo = listener;
  }
  void RegisterProduct(Product* product) override { registered.push_back(product); }
  std::unique_ptr<purchase::ProductData> CreateProductData(const tinyxml2::XMLElement& element) override {
    return std::make_unique<Sku>(element.Attribute("sku"));
  }
  void Update() override {}

  bool available = true;
  std::vector<Product*> bought;
  std::vector<Product*> registered;
  purchase::PurchaseListener* answerTo = nullptr;
};

// Runs inside its own data root, keeps what is logged and what is broadcast.
class CatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base::MainLog::Instance()->AddOutput(new testing_support::RecordingLogOutput(log_));
    purchase::PurchaseResultDelegate(this).Reset(
        new base::MemberDelegate1<CatalogueTest, TPurchaseResult&, void>(this, &CatalogueTest::OnResult));
  }
  void TearDown() override {
    purchase::PurchaseResultDelegate(this) = {};
    SingletonRegistry::Shutdown();
  }

  static std::vector<base::WString> Names(const purchase::PurchaseSystem& system) {
    std::vector<base::WString> names;
    for (const auto& product : system.Products()) names.push_back(product->name);
    return names;
  }

  // Matches when any single recorded write contains the text as a substring.
  bool Logged(std::u16string_view text) const {
    for (const base::WString& write : log_) {
      if (write.find(text) != base::WString::npos) return true;
    }
    return false;
  }

  testing_support::DataRoot root_;
  std::vector<base::WString> log_;
  Heard broadcast_;
  std::function<void()> onResult_;

 private:
  // Records each broadcast outcome, then runs onResult_ so a test can start another purchase from
  // inside the callback.
  void OnResult(TPurchaseResult& result) {
    broadcast_.emplace_back(result.product, result.result);
    if (onResult_) onResult_();
  }
};

TEST_F(CatalogueTest, ProductsAreReadInOrderWithTheirTypesPricesAndStoreData) {
  root_.WriteFile("kp/inapp.xml", kCatalogue);
  auto owned = std::make_unique<FakeStore>();
  FakeStore& store = *owned;
  purchase::PurchaseSystem system(std::move(owned));

  system.LoadCatalogue(u"kp/inapp.xml");

  ASSERT_EQ(Names(system), (std::vector<base::WString>{u"buy_50_cr", u"a"}));
  const Product& pack = *system.Products()[0];
  const Product& other = *system.Products()[1];
  EXPECT_EQ(pack.text, u"50");
  EXPECT_EQ(pack.type, purchase::kProductConsumable);
  EXPECT_EQ(other.text, u"b");
  EXPECT_EQ(other.type, purchase::kProductOther);
  EXPECT_FALSE(pack.busy);
  EXPECT_EQ(pack.price, u"$0.99") << "the catalogue's price stands until a store gives its own";
  EXPECT_TRUE(other.price.empty());
  EXPECT_EQ(store.registered, (std::vector<Product*>{system.Products()[0].get(), system.Products()[1].get()}));
  EXPECT_EQ(static_cast<const Sku&>(*other.data).id, "gems.a");

  EXPECT_EQ(system.FindProduct(u"buy_50_cr"), &pack);
  // Lookup by name is case-sensitive.
  EXPECT_EQ(system.FindProduct(u"BUY_50_CR"), nullptr);
}

// Opens 100000 nested elements and never closes them, to push the parser past its depth limit.
std::string NestedTooDeep() {
  std::string text = "<xml>";
  for (int i = 0; i < 100000; ++i) text += "<a>";
  return text;
}

TEST_F(CatalogueTest, DamageIsLoggedAndOnlySoundProductsAreAdded) {
  struct Case {
    const char* label;
    std::string content;
    bool missing;
    std::vector<base::WString> names;
  };
  // Each case loads kept.xml first, so "kept" must survive a failed second load. In the last case
  // the first product has no name and the second has an empty one, so only "x" is added.
  const Case cases[] = {
      {"missing", "", true, {u"kept"}},
      {"empty", "", false, {u"kept"}},
      {"cut short", "<xml><Product name=\"x\"", false, {u"kept"}},
      {"no xml element", "<catalogue><Product name=\"x\"/></catalogue>", false, {u"kept"}},
      {"nested too deep", NestedTooDeep(), false, {u"kept"}},
      {"nameless products",
       "<xml><Product text=\"t\"/><Product name=\"\"/><Product name=\"x\"/></xml>",
       false,
       {u"kept", u"x"}},
  };
  root_.WriteFile("kp/kept.xml", "<xml><Product name=\"kept\"/></xml>");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The old file is removed first so the "missing" case cannot see content left by an earlier
    // case.
    std::filesystem::remove(root_.Path() / "kp/inapp.xml");
    if (!c.missing) root_.WriteFile("kp/inapp.xml", c.content);
    purchase::PurchaseSystem system;
    system.LoadCatalogue(u"kp/kept.xml");
    // Clearing the log here means only messages from the second load are checked, and each case
    // must name the damaged path.
    log_.clear();

    system.LoadCatalogue(u"kp/inapp.xml");

    EXPECT_EQ(Names(system), c.names);
    EXPECT_TRUE(Logged(u"kp/inapp.xml"));
  }
}

// The example catalogue, sold through a store that the test answers for.
class BuyTest : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    root_.WriteFile("kp/inapp.xml", kCatalogue);
    auto store = std::make_unique<FakeStore>();
    store_ = store.get();
    system_ = std::make_unique<purchase::PurchaseSystem>(std::move(store));
    system_->LoadCatalogue(u"kp/inapp.xml");
    pack_ = system_->FindProduct(u"buy_50_cr");
  }
  // The shut-down would delete a service still alive.
  void TearDown() override {
    // The system is destroyed first, so the singleton shutdown in the base TearDown runs with no
    // purchase system left.
    system_.reset();
    CatalogueTest::TearDown();
  }

  std::unique_ptr<purchase::PurchaseSystem> system_;
  FakeStore* store_ = nullptr;
  Product* pack_ = nullptr;
  RecordingListener listener_;
};

TEST_F(BuyTest, AProductBeingBoughtIsNotBoughtAgainUntilItsOutcome) {
  system_->Buy(pack_, &listener_);
  // A second Buy while the first is still open is ignored, so the store sees only one purchase.
  system_->Buy(pack_, nullptr);
  EXPECT_TRUE(pack_->busy);
  EXPECT_EQ(store_->bought, std::vector<Product*>{pack_});
  EXPECT_EQ(store_->answerTo, system_.get());

  system_->OnPurchaseFailed(pack_);
  EXPECT_FALSE(pack_->busy);
  EXPECT_EQ(listener_.heard, (Heard{{pack_, purchase::kPurchaseFailed}}));
  EXPECT_EQ(broadcast_, (Heard{{pack_, purchase::kPurchaseFailed}}));

  system_->Buy(pack_, nullptr);
  // The second purchase had no listener, so only the broadcast grows; the first listener is not
  // told of it.
  system_->OnPurchaseCompleted(pack_);
  EXPECT_EQ(store_->bought.size(), 2u);
  EXPECT_EQ(listener_.heard.size(), 1u) << "the listener of the first purchase hears only its own outcome";
  EXPECT_EQ(broadcast_, (Heard{{pack_, purchase::kPurchaseFailed}, {pack_, purchase::kPurchaseCompleted}}));
}

TEST_F(BuyTest, NothingIsBoughtFromAnUnavailableStoreOrOutsideTheCatalogue) {
  Product foreign;
  store_->available = false;
  system_->Buy(pack_, &listener_);
  store_->available = true;
  // A product not in the catalogue and a null product are both rejected before they reach the
  // store, and neither is marked busy.
  system_->Buy(&foreign, &listener_);
  system_->Buy(nullptr, &listener_);
  EXPECT_FALSE(pack_->busy);
  EXPECT_FALSE(foreign.busy);
  EXPECT_TRUE(store_->bought.empty());

  // Outcomes for products outside the catalogue, or for null, are not broadcast.
  system_->OnPurchaseCompleted(&foreign);
  system_->OnPurchaseFailed(nullptr);
  EXPECT_TRUE(broadcast_.empty());
}

// The store of this platform, as the game gets it.
class OfflineStoreTest : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    root_.WriteFile("kp/inapp.xml", kCatalogue);
    system_->LoadCatalogue(u"kp/inapp.xml");
    pack_ = system_->FindProduct(u"buy_50_cr");
  }

  // The shared instance with the platform's own store; the base TearDown shuts it down after each
  // test.
  purchase::PurchaseSystem* system_ = purchase::PurchaseSystem::Instance();
  Product* pack_ = nullptr;
  RecordingListener listener_;
};

TEST_F(OfflineStoreTest, ABuyFailsOnceAtTheNextUpdate) {
  system_->Buy(pack_, &listener_);
  // The second call finds the product busy, which is why only one failure arrives.
  system_->Buy(pack_, &listener_);
  EXPECT_TRUE(broadcast_.empty()) << "not from inside Buy";
  EXPECT_TRUE(pack_->busy);

  system_->Update();
  // The failure is reported at the first Update only; the second Update has nothing left to
  // report.
  system_->Update();
  EXPECT_EQ(broadcast_, (Heard{{pack_, purchase::kPurchaseFailed}}));
  EXPECT_EQ(listener_.heard, (Heard{{pack_, purchase::kPurchaseFailed}}));
  EXPECT_FALSE(pack_->busy);
}

TEST_F(OfflineStoreTest, ABuyerThatTriesAgainOnFailureIsAnsweredOnceAnUpdate) {
  // Buying again from inside the failure callback queues a new purchase. It is answered at the
  // next Update, not within the same one, so the count goes from 1 to 2.
  onResult_ = [this] { system_->Buy(pack_, nullptr); };
  system_->Buy(pack_, nullptr);

  system_->Update();
  EXPECT_EQ(broadcast_.size(), 1u);
  system_->Update();
  EXPECT_EQ(broadcast_.size(), 2u);
}

TEST_F(OfflineStoreTest, AProductOutsideTheCatalogueIsNeverAnswered) {
  Product foreign;
  system_->Buy(&foreign, nullptr);
  system_->Update();
  EXPECT_TRUE(broadcast_.empty());
}

}  // namespace
