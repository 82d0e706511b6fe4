// Objects and components: the lifecycle order, hidden objects, destruction at the end of the
// frame, Ref, surviving scene changes and queued scene loading.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/GameHarness.h"

namespace {

using ml::Component;
using ml::GameObject;

// Records which lifecycle steps run, and in what order, by having probes append their tag and the
// step's name to this one list. The tests build objects or scenes on a harness engine, step whole
// frames, then compare the list or check which objects are left. A test that cares only about a
// later stretch empties the list again midway.
std::vector<std::string> g_calls;

struct Probe : Component {
  std::string tag;
  explicit Probe(std::string t) : tag(std::move(t)) {}
  void Awake() override { g_calls.push_back(tag + ".Awake"); }
  void OnEnable() override { g_calls.push_back(tag + ".OnEnable"); }
  void Start() override { g_calls.push_back(tag + ".Start"); }
  void Update() override { g_calls.push_back(tag + ".Update"); }
  void OnDisable() override { g_calls.push_back(tag + ".OnDisable"); }
  void OnDestroy() override { g_calls.push_back(tag + ".OnDestroy"); }
};

class Lifecycle : public ::testing::Test {
 protected:
  // The harness is destroyed after the test body, when probes that are still alive can add further
  // steps, so the list is emptied at the start of each test and not at its end.
  void SetUp() override { g_calls.clear(); }
  mltest::GameHarness game{mltest::HarnessOptions{.loadScene = false}};
  // Refers into the harness, so it must stay declared after it.
  ml::Engine& e = game.engine();
};

TEST_F(Lifecycle, BuiltSceneRunsCreationStepsAfterTheWholeSceneExists) {
  e.scenes().Add(50, "probe", [](ml::Engine& eng) {
    GameObject* a = eng.CreateObject("a");
    a->AddComponent<Probe>("a");
    // Nothing has woken yet while the scene is still being built.
    EXPECT_TRUE(g_calls.empty());
    eng.CreateObject("b")->AddComponent<Probe>("b");
  });
  // The scene is built and its Awake and OnEnable steps have run by the time this returns; no
  // frame is needed.
  e.LoadSceneNow(50);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
  g_calls.clear();
  game.Step(2);
  // In the first frame both Starts come before either Update. The second frame has updates only,
  // as Start runs once per component.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update",
                                               "a.Update", "b.Update"}));
}

TEST_F(Lifecycle, HiddenObjectsWakeWhenFirstShownAndSkipEveryFrameSteps) {
  GameObject* parent = e.CreateObject("parent");
  // Hidden before the child exists, so the probe is added to an object that has never been shown
  // and must not wake.
  parent->SetActive(false);
  GameObject* child = parent->AddChild("child");
  child->AddComponent<Probe>("c");
  game.Step(2);
  EXPECT_TRUE(g_calls.empty());
  EXPECT_FALSE(child->activeInHierarchy());
  // activeSelf is the child's own flag, which hiding the parent leaves alone; activeInHierarchy
  // also takes the parents into account.
  EXPECT_TRUE(child->activeSelf());

  parent->SetActive(true);
  game.Step();
  parent->SetActive(false);
  game.Step();
  parent->SetActive(true);
  // No frame follows the last SetActive, so the final OnEnable comes from that call itself. Awake
  // and Start are not repeated when an object is shown again.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"c.Awake", "c.OnEnable", "c.Start", "c.Update",
                                               "c.OnDisable", "c.OnEnable"}));
}

TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrameAndRefsThenTestFalse) {
  struct Killer : Component {
    ml::Ref<GameObject> victim;
    bool seenAliveAfterDestroy = false;
    void Update() override {
      if (!victim) return;
      engine().Destroy(victim.get());
      // Read straight after Destroy in the same Update, when the object must still count as alive.
      seenAliveAfterDestroy = static_cast<bool>(victim);
    }
  };
  GameObject* victim = e.CreateObject("victim");
  victim->AddComponent<Probe>("v");
  // A Ref to a component must also test false once the object that holds it is gone.
  ml::Ref<Probe> probeRef = victim->GetComponent<Probe>();
  auto* killer = e.CreateObject("killer")->AddComponent<Killer>();
  killer->victim = victim;
  game.Step();
  EXPECT_TRUE(killer->seenAliveAfterDestroy);
  EXPECT_FALSE(killer->victim);
  EXPECT_FALSE(probeRef);
  EXPECT_EQ(e.Find("victim"), nullptr);
  // It still ran its every-frame step in the frame it was destroyed, then went away.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"v.Awake", "v.OnEnable", "v.Start", "v.Update",
                                               "v.OnDisable", "v.OnDestroy"}));
}

TEST_F(Lifecycle, SurvivorsOutliveSceneChangesAndQueuedLoadsHappenAtTheEndOfTheFrame) {
  struct Loader : Component {
    void Update() override {
      // The component calling this sits on "plain", which the load will remove, so an immediate
      // load would destroy it in the middle of its own Update.
      engine().LoadScene(61);
      // The old scene is still all here until the frame ends.
      EXPECT_NE(engine().Find("plain"), nullptr);
    }
  };
  e.scenes().Add(60, "first", [](ml::Engine& eng) {
    GameObject* keep = eng.CreateObject("keeper");
    eng.DontDestroyOnLoad(keep);
    eng.CreateObject("plain")->AddComponent<Loader>();
  });
  e.scenes().Add(61, "second", [](ml::Engine& eng) { eng.CreateObject("fresh"); });
  e.LoadSceneNow(60);
  // Held as Refs because "plain" is destroyed during the step; a raw pointer would dangle and
  // could not be tested.
  ml::Ref<GameObject> keeper = e.Find("keeper");
  ml::Ref<GameObject> plain = e.Find("plain");
  game.Step();
  EXPECT_EQ(e.activeSceneIndex(), 61);
  EXPECT_TRUE(keeper);
  EXPECT_FALSE(plain);
  EXPECT_NE(e.Find("fresh"), nullptr);
}

TEST_F(Lifecycle, LoadingASceneThatIsNotInTheTableStaysPut) {
  e.scenes().Add(70, "only", [](ml::Engine& eng) { eng.CreateObject("here"); });
  e.LoadSceneNow(70);
  e.LoadScene(999);
  // Steps a frame so that a queued load would have had its chance to take effect before the
  // checks.
  game.Step();
  EXPECT_EQ(e.activeSceneIndex(), 70);
  EXPECT_NE(e.Find("here"), nullptr);
  EXPECT_TRUE(mltest::GameHarness::Logged(
      "Scene 999 is not in the scene table; staying in the current scene", ml::Log::Level::Error));
}

TEST_F(Lifecycle, TemplatesMakeIndependentCopies) {
  // The function runs once for each Instantiate, so every copy gets a Probe of its own.
  ml::Template line{"Line", [](GameObject& g) { g.AddComponent<Probe>("copy"); }};
  GameObject* a = e.Instantiate(line, nullptr, {1, 2});
  GameObject* b = e.Instantiate(line);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->transform().position(), (ml::Vec3{1, 2, 0}));
  // Both copies have woken although no frame was stepped, and neither has started yet.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"copy.Awake", "copy.OnEnable", "copy.Awake",
                                               "copy.OnEnable"}));
}

}  // namespace
