/*
 * Checks when objects and behaviours are created, enabled, stepped and destroyed, and what becomes
 * of the references, routines, delayed calls and event connections tied to them. Many tests add
 * Recorder behaviours that write lines such as "A.Start" to a journal, advance the engine with
 * Step, then read the journal back. Destroy leaves an object in place until a frame is stepped,
 * while DestroyAtOnce takes effect before it returns, so the place of each Step matters. The later
 * tests cover lookups by type, separate engines and exceptions in hooks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Connection.h"
#include "engine/core/Event.h"
#include "engine/scene/Engine.h"
#include "support/Frame.h"
#include "support/Journal.h"

namespace slicefall::testing {
namespace {

class Lifetime : public ::testing::Test {
  protected:
    // Gives each recorder an object of its own under the same label; a null parent makes that
    // object a root.
    Recorder& Add(const std::string& label, Transform* parent = nullptr) {
        return engine.CreateObject(label, parent).AddBehaviour<Recorder>(journal, label);
    }
    // Declared before the engine and so destroyed after it: recorders still alive at the end were
    // handed this journal.
    Journal journal;
    Engine engine;
};

TEST_F(Lifetime, RefReadsEmptyOnlyOnceTheDestructionHasHappened) {
    Recorder& a = Add("A");
    Ref<Recorder> behaviour = &a;
    Ref<SceneObject> object = &a.Object();
    engine.Destroy(a.Object());
    // Destroy has only marked the object so far, so both references still lead to something.
    EXPECT_TRUE(behaviour);
    EXPECT_TRUE(object->IsDestroying());
    engine.Step(kFrame);
    EXPECT_FALSE(behaviour);
    EXPECT_FALSE(object);
    EXPECT_EQ(engine.ObjectCount(), 0u);

    Recorder& b = Add("B");
    Ref<Recorder> now = &b;
    // Takes the behaviour and not its object, and needs no Step: the hook has run and the
    // reference is empty on return.
    engine.DestroyAtOnce(b);
    EXPECT_FALSE(now);
    EXPECT_EQ(journal.lines.back(), "B.Destroy");
    EXPECT_EQ(engine.ObjectCount(), 1u);  // only the behaviour went
}

TEST_F(Lifetime, ChildrenGoWithTheirParentAndEachHookRunsOnce) {
    Recorder& parent = Add("P");
    Recorder& child = Add("C", &parent.GetTransform());
    Ref<Recorder> childRef = &child;
    // The child is now due to go twice, by itself and with its parent, yet its destroy hook must
    // run once.
    engine.Destroy(child.Object());
    engine.Destroy(parent.Object());
    engine.Step(kFrame);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "C.Destroy"), 1);
    EXPECT_TRUE(engine.RootObjects().empty());
}

TEST_F(Lifetime, DeactivatingAParentDisablesTheSubtreeAndStopsItsRoutines) {
    Recorder& parent = Add("P");
    Recorder& child = Add("C", &parent.GetTransform());
    // The lambda is called on the spot and is gone after this statement. It captures nothing, so
    // the suspended routine cannot reach for captures that no longer exist.
    child.StartRoutine([]() -> Routine {
        for (;;) {
            co_await Wait::NextFrame();
        }
    }());
    EXPECT_EQ(child.RoutineCount(), 1u);
    parent.Object().SetActive(false);
    EXPECT_FALSE(child.Object().ActiveInHierarchy());
    // The child's own flag is untouched, which is why switching the parent back on is enough to
    // bring the child back.
    EXPECT_TRUE(child.Object().ActiveSelf());
    EXPECT_EQ(child.RoutineCount(), 0u);
    // Starting a routine on an inactive object is refused with an exception, not put off until it
    // is active.
    EXPECT_THROW(child.StartRoutine([]() -> Routine { co_return; }()), std::logic_error);
    EXPECT_TRUE(engine.FindAll<Recorder>().empty());
    parent.Object().SetActive(true);
    EXPECT_EQ(engine.FindAll<Recorder>().size(), 2u);
    // Only the last four lines count, as creation has written its own before them. The parent
    // comes before the child both ways.
    const std::vector<std::string> tail(journal.lines.end() - 4, journal.lines.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"P.Disable", "C.Disable", "P.Enable", "C.Enable"}));
}

TEST_F(Lifetime, AnInactiveBehaviourStartsOnTheFirstFrameItIsActive) {
    Recorder& a = Add("A");
    a.Object().SetActive(false);
    engine.Step(kFrame);
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "A.Start"), 0);
    a.Object().SetActive(true);
    engine.Step(kFrame);
    engine.Step(kFrame);
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "A.Start"), 1);
    // The first step passed while A was inactive. Start and the first OnFrame share the second
    // step, so two active steps give two frames.
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "A.Frame"), 2);
}

TEST_F(Lifetime, ABehaviourEnabledLaterByAnotherStartsOnTheNextFrame) {
    // B is created before A, the behaviour that will wake it.
    Recorder& waiting = Add("B");
    waiting.SetEnabled(false);
    Recorder& waker = Add("A");
    int frames = 0;
    waker.onFrame = [&](Recorder&) {
        // The wake-up comes in the middle of the third frame, from inside a hook.
        if (++frames == 3) {
            waiting.SetEnabled(true);
        }
    };
    for (int i = 0; i < 3; ++i) {
        engine.Step(kFrame);
    }
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "B.Start"), 0);
    // The fourth step gives B both its start and its first frame.
    engine.Step(kFrame);
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "B.Start"), 1);
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "B.Frame"), 1);
}

TEST_F(Lifetime, TemplatesRunCreationHooksOnceTheTreeIsBuilt) {
    SceneObject& parent = engine.CreateObject("Parent");
    parent.GetTransform().SetPosition({10, 0, 0});
    // Stays 0 if the hook never runs, turns -1 if it runs before the tag is set, and 1 if it runs
    // after.
    int seenValue = 0;
    const Template fruit{"Fruit", [&](SceneObject& root) {
                             Recorder& r = root.AddBehaviour<Recorder>(journal, "Root");
                             // Set while the tree is being built, which is soon enough because
                             // creation hooks wait for the builder to return.
                             r.onCreate = [&seenValue](Recorder& self) {
                                 seenValue = self.Object().Tag() == "Fruit" ? 1 : -1;
                             };
                             root.SetTag("Fruit");  // set after the behaviour was added
                             engine.CreateObject("Half", &root.GetTransform())
                                 .AddBehaviour<Recorder>(journal, "Half");
                         }};
    // The position is in world space: {12, 3, 0} under a parent at {10, 0, 0} leaves a local {2,
    // 3, 0}.
    Recorder& root = engine.Instantiate<Recorder>(fruit, &parent.GetTransform(), {12, 3, 0});
    EXPECT_EQ(seenValue, 1);
    EXPECT_EQ(root.Object().Name(), "Fruit");
    EXPECT_EQ(root.GetTransform().Position(), (Vector3{12, 3, 0}));
    EXPECT_EQ(root.GetTransform().LocalPosition(), (Vector3{2, 3, 0}));
    EXPECT_EQ(root.GetTransform().ChildCount(), 1u);
    // Each behaviour is created and enabled before the next one's turn, the root before its child.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"Root.Create", "Root.Enable", "Half.Create",
                                                       "Half.Enable"}));

    // With no builder the new object has no Recorder to hand back, so asking for one throws.
    const Template empty{"Empty", nullptr};
    EXPECT_THROW(engine.Instantiate<Recorder>(empty, nullptr, {}), std::logic_error);
}

TEST_F(Lifetime, ClearingTheSceneKeepsOnlySurvivors) {
    Recorder& kept = Add("Kept");
    Recorder& gone = Add("Gone");
    Recorder& nested = Add("Nested", &gone.GetTransform());
    // The flag also works below the top level: the parent goes, and the nested object ends up as a
    // root.
    nested.Object().SetSurvivesSceneChange(true);
    kept.Object().SetSurvivesSceneChange(true);
    Ref<Recorder> goneRef = &gone;
    engine.ClearScene();
    engine.Step(kFrame);
    EXPECT_FALSE(goneRef);
    std::vector<std::string> names;
    for (SceneObject* root : engine.RootObjects()) {
        names.push_back(root->Name());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Kept", "Nested"}));
}

TEST_F(Lifetime, TransformsComposeAndKeepChildOrder) {
    SceneObject& parent = engine.CreateObject("P");
    parent.GetTransform().SetPosition({1, 1, 0});
    parent.GetTransform().SetLocalRotation(Quaternion::Euler(0, 0, 90));
    parent.GetTransform().SetLocalScale({2, 2, 1});
    SceneObject& a = engine.CreateObject("A", &parent.GetTransform());
    SceneObject& b = engine.CreateObject("B", &parent.GetTransform());
    // Scale comes first, then rotation, then position: {1, 0, 0} doubles to {2, 0, 0}, turns to
    // {0, 2, 0} and moves by {1, 1, 0} to {1, 3, 0}.
    a.GetTransform().SetLocalPosition({1, 0, 0});
    const Vector3 world = a.GetTransform().Position();
    EXPECT_NEAR(world.x, 1.0f, 1e-5f);
    EXPECT_NEAR(world.y, 3.0f, 1e-5f);
    // Setting a world position has to undo the parent's scale and turn to find the local one.
    a.GetTransform().SetPosition({5, 5, 0});
    EXPECT_NEAR(a.GetTransform().Position().x, 5.0f, 1e-5f);
    EXPECT_NEAR(a.GetTransform().Position().y, 5.0f, 1e-5f);
    b.GetTransform().MakeFirstSibling();
    EXPECT_EQ(&parent.GetTransform().GetChild(0), &b.GetTransform());
    EXPECT_EQ(a.GetTransform().SiblingIndex(), 1u);
    // Leaving the parent keeps the world position, so the local values must change.
    a.GetTransform().SetParent(nullptr);
    EXPECT_NEAR(a.GetTransform().Position().x, 5.0f, 1e-5f);
    EXPECT_EQ(parent.GetTransform().ChildCount(), 1u);
    // The new parent is a child of the object being moved, which would close a loop in the tree.
    EXPECT_THROW(parent.GetTransform().SetParent(&b.GetTransform()), std::invalid_argument);
}

TEST(EventTest, SubscribingAndUnsubscribingDuringARaise) {
    Event<int> event;
    std::vector<std::string> calls;
    // Declared ahead of the listeners because the first one captures it by reference before the
    // second has its token.
    Event<int>::Token second = 0;
    Event<int>::Token late = 0;
    const auto first = event.Subscribe([&](int v) {
        calls.push_back("first " + std::to_string(v));
        event.Unsubscribe(second);  // skipped from now on
        // Zero stands for not yet subscribed, so a repeated call would not add another late
        // listener.
        if (late == 0) {
            late = event.Subscribe([&](int w) { calls.push_back("late " + std::to_string(w)); });
        }
    });
    second = event.Subscribe([&](int v) { calls.push_back("second " + std::to_string(v)); });
    event.Subscribe([&](int v) {
        calls.push_back("self-removing " + std::to_string(v));
        // Removes the first listener and not this one, so this one is called again in the second
        // raise.
        event.Unsubscribe(first);
    });
    event.Raise(1);
    event.Raise(2);
    // In the first raise the second listener is dropped before its turn, and the late one, added
    // midway, has to wait. In the second raise the first listener is gone and the late one is
    // heard.
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "self-removing 1", "self-removing 2",
                                               "late 2"}));
    EXPECT_EQ(event.SubscriberCount(), 2u);
}

// Listens to an event it does not own, writing what it hears to the test's list.
class Hearer : public Behaviour {
  public:
    explicit Hearer(std::vector<int>& heard) : _heard(heard) {}
    void Hear(Event<int>& event) {
        // The callback captures the behaviour itself, so it must not run once the behaviour is
        // destroyed.
        _connection = Listen(event, [this](int v) { _heard.push_back(v); });
    }

  private:
    // Only a reference, so the test's list has to outlive the behaviour.
    std::vector<int>& _heard;
    // Kept as a member, so the subscription ends when the behaviour's memory goes.
    Connection _connection;
};

TEST_F(Lifetime, AListenerIsNotCalledOnceDestroyedEvenBeforeItsMemoryGoes) {
    Event<int> event;
    std::vector<int> heard;
    auto& hearer = engine.CreateObject("Hearer").AddBehaviour<Hearer>(heard);
    hearer.Hear(event);
    // As a scene builder wires it, the connection kept by the behaviour itself.
    hearer.ListenForLife(event, [&heard](int v) { heard.push_back(-v); });
    // The two listeners tell themselves apart by sign: this raise records 1 and then -1.
    event.Raise(1);
    engine.DestroyAtOnce(hearer);  // its memory goes at the end of the frame
    event.Raise(2);
    // Both are still counted although neither was called: being destroyed silences a listener
    // before it is unsubscribed.
    EXPECT_EQ(event.SubscriberCount(), 2u);
    engine.Step(kFrame);
    EXPECT_FALSE(event.HasSubscribers());
    event.Raise(3);
    EXPECT_EQ(heard, (std::vector<int>{1, -1}));

    // The event going first leaves the listener nothing to undo.
    auto shortLived = std::make_unique<Event<int>>();
    auto& late = engine.CreateObject("Late").AddBehaviour<Hearer>(heard);
    late.Hear(*shortLived);
    // The hearer still holds a connection to this event, and its own destruction below must not
    // reach into the freed one.
    shortLived.reset();
    engine.Destroy(late.Object());
    engine.Step(kFrame);
    EXPECT_EQ(heard, (std::vector<int>{1, -1}));
}

TEST_F(Lifetime, DelayedCallsByName) {
    Recorder& a = Add("A");
    std::vector<std::string> calls;
    a.ScheduleCall("Hide", 0.5f, [&] { calls.push_back("hide 1"); });
    // The same name again adds a second call and does not replace the first.
    a.ScheduleCall("Hide", 0.5f, [&] { calls.push_back("hide 2"); });
    a.ScheduleCall("Show", 0.1f, [&] {
        calls.push_back("show");
        // Scheduled from inside a running call with no delay, it still waits for the next frame.
        a.ScheduleCall("Show", 0.0f, [&] { calls.push_back("show again"); });
    });
    EXPECT_TRUE(a.IsCallScheduled("Hide"));
    // Six frames make up the 0.1 s of "Show", far short of the 0.5 s of "Hide".
    for (int i = 0; i < 6; ++i) {
        engine.Step(kFrame);  // 0.1 s
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"show"}));
    engine.Step(kFrame);
    EXPECT_EQ(calls, (std::vector<std::string>{"show", "show again"}));
    // One cancel takes both calls of that name.
    a.CancelScheduledCall("Hide");
    EXPECT_FALSE(a.IsCallScheduled("Hide"));
    // Sixty frames are about a second, well past the time when either "Hide" would have run.
    for (int i = 0; i < 60; ++i) {
        engine.Step(kFrame);
    }
    EXPECT_EQ(calls.size(), 2u);

    // Still pending when its object is destroyed, so it must be dropped and not run later.
    a.ScheduleCall("Later", 0.1f, [&] { calls.push_back("never"); });
    engine.Destroy(a.Object());
    for (int i = 0; i < 30; ++i) {
        engine.Step(kFrame);
    }
    EXPECT_EQ(calls.size(), 2u);
}

// Classes of one family, and an interface beside Behaviour, for the lookups by type.
struct Labelled {
    virtual ~Labelled() = default;
    virtual std::string Label() const = 0;
};
// Labelled is a second base unrelated to Behaviour, so getting from one to the other needs a cast
// that knows the whole object.
struct Part : Behaviour, Labelled {
    explicit Part(std::string name) : label(std::move(name)) {}
    std::string Label() const override { return label; }
    std::string label;
};
// Adds nothing to Part but its type, which is all the lookups have to go by.
struct Wheel : Part {
    using Part::Part;
};
struct Door : Part {
    using Part::Part;
};
// The interface further from the Behaviour part than in Part.
struct Ballast {
    virtual ~Ballast() = default;
    double weight[3] = {1, 2, 3};
};
// The weights push Labelled further into the object than in Part, so a cast offset worked out for
// one class would be wrong for the other.
struct Lamp : Behaviour, Ballast, Labelled {
    explicit Lamp(std::string name) : label(std::move(name)) {}
    std::string Label() const override { return label; }
    std::string label;
};

// Keeps the order of the answers, so a comparison checks their order as well as their content.
template <class T>
std::vector<std::string> Labels(const std::vector<T*>& found) {
    std::vector<std::string> labels;
    for (const T* each : found) {
        labels.push_back(each->Label());
    }
    return labels;
}

TEST_F(Lifetime, LookupsByTypeFindEveryMatchingClassInCreationOrder) {
    SceneObject& car = engine.CreateObject("Car");
    car.AddBehaviour<Wheel>("wheel 1");
    car.AddBehaviour<Door>("door 1");
    // A Recorder is neither a Part nor Labelled, so it must not turn up in the answers below.
    Add("Plain");
    engine.CreateObject("Spare").AddBehaviour<Part>("part");
    SceneObject& second = engine.CreateObject("Second");
    Wheel& gone = second.AddBehaviour<Wheel>("wheel 2");
    // Being disabled keeps this door out of the answers of FindAll.
    second.AddBehaviour<Door>("door 2").SetEnabled(false);
    const std::vector<std::string> all{"wheel 1", "door 1", "part", "wheel 2"};
    EXPECT_EQ(Labels(engine.FindAll<Part>()), all);
    EXPECT_EQ(Labels(engine.FindAll<Labelled>()), all);  // beside Behaviour: a cross cast
    EXPECT_EQ(Labels(engine.FindAll<Door>()), (std::vector<std::string>{"door 1"}));
    EXPECT_EQ(Labels(car.GetBehaviours<Part>()), (std::vector<std::string>{"wheel 1", "door 1"}));
    EXPECT_EQ(car.GetBehaviour<Door>()->Label(), "door 1");
    EXPECT_EQ(car.GetBehaviour<Recorder>(), nullptr);
    // Seen as a plain Behaviour, it is still matched by its real class.
    Behaviour& asBehaviour = gone;
    EXPECT_EQ(asBehaviour.As<Wheel>(), &gone);
    EXPECT_EQ(asBehaviour.As<Door>(), nullptr);
    engine.Destroy(gone);  // out of the answers at once, though its memory stays to the end
    EXPECT_EQ(Labels(engine.FindAll<Wheel>()), (std::vector<std::string>{"wheel 1"}));
    RunFrames(engine, 1);
    // Added to the oldest object yet listed last: the order follows the creation of the
    // behaviours, not of their objects.
    car.AddBehaviour<Wheel>("wheel 3");
    EXPECT_EQ(Labels(engine.FindAll<Part>()),
              (std::vector<std::string>{"wheel 1", "door 1", "part", "wheel 3"}));
    // Cross casts of two classes whose interface sits at different places, each asked again.
    engine.CreateObject("Lamp 1").AddBehaviour<Lamp>("lamp 1");
    engine.CreateObject("Lamp 2").AddBehaviour<Lamp>("lamp 2");
    // The second asking must give the same answer as the first, even if something was remembered
    // in between.
    for (int ask = 0; ask < 2; ++ask) {
        EXPECT_EQ(
            Labels(engine.FindAll<Labelled>()),
            (std::vector<std::string>{"wheel 1", "door 1", "part", "wheel 3", "lamp 1", "lamp 2"}));
    }
}

// Only OnFrame overridden: the engine stops asking for the after-frame hook, not the frame one.
struct FrameCounter : Behaviour {
    int frames = 0;
    void OnFrame() override { ++frames; }
};

TEST_F(Lifetime, AClassThatLeavesAHookOutStillGetsTheOthersEveryFrame) {
    FrameCounter& early = engine.CreateObject("Early").AddBehaviour<FrameCounter>();
    RunFrames(engine, 3);
    // Created after three frames, so it counts only the three still to come.
    FrameCounter& late = engine.CreateObject("Late").AddBehaviour<FrameCounter>();
    Add("R");
    RunFrames(engine, 3);
    EXPECT_EQ(early.frames, 6);
    EXPECT_EQ(late.frames, 3);
    // R's class does have an after-frame hook, and it runs in each of R's three frames beside
    // classes that have none.
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "R.After"), 3);
}

TEST(EngineTest, EnginesComeAndGoWithoutSharingState) {
    struct Counter {
        int value = 0;
    };
    for (int run = 0; run < 3; ++run) {
        Engine engine(7);
        // Reads 0 and leaves 1 behind, so a value carried over between engines would fail the next
        // run.
        EXPECT_EQ(engine.Shared<Counter>().value++, 0);
        EXPECT_EQ(engine.GetTime().FrameCount(), 0);
        engine.CreateObject("Thing");
        engine.Step(kFrame);
    }
    // Side by side too: a later engine starts from nothing and leaves the earlier one's alone.
    Engine earlier(7);
    earlier.Shared<Counter>().value = 5;
    {
        Engine later(7);
        EXPECT_EQ(later.Shared<Counter>().value, 0);
        // Changed while the earlier engine is alive, so a shared value would show up there as 9.
        later.Shared<Counter>().value = 9;
    }
    EXPECT_EQ(earlier.Shared<Counter>().value, 5);
}

TEST(EngineTest, AnExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    Journal journal;
    Engine engine;
    Recorder& a = engine.CreateObject("A").AddBehaviour<Recorder>(journal, "A");
    Recorder& b = engine.CreateObject("B").AddBehaviour<Recorder>(journal, "B");
    // Throws on every frame, and the two logged messages show that A is still called after the
    // first failure.
    a.onFrame = [](Recorder&) { throw std::runtime_error("bad step"); };
    engine.Step(kFrame);
    engine.Step(kFrame);
    EXPECT_EQ(engine.GetLog().Count("Exception in OnFrame of 'A': bad step"), 2u);
    // B was created after A, and its frames go on despite the exception.
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "B.Frame"), 2);
    // The failed OnFrame does not cost A its after-frame hook in the same frame.
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "A.After"), 2);
    (void)b;
}

}  // namespace
}  // namespace slicefall::testing
