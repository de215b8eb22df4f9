/*
 * Drives a pop-up box with a fixed row of button slots through real taps, from setting its content
 * to the callback and the hide animation. Content goes in as a view model, which fills the title,
 * the message and as many slots as it has buttons, and switches the other slots off. The info and
 * confirmation forms build such a model and then show the box. A tap on a slot runs the button's
 * action, if it has one, and closes the box.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/Engine.h"
#include "engine/scene/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/screens/popups/PopUpPanel.h"
#include "game/screens/widgets/PanelAnimations.h"
#include "support/Frame.h"
#include "support/PointerScript.h"

namespace slicefall {
namespace {

using testing::kFrame;
constexpr int kSlots = 3;

// A pop-up as the scene builds it: a box on a canvas with a title, a message and three button
// slots in a row, each with its label on a child.
class PopUpPanelTest : public ::testing::Test {
  protected:
    // The box is made inactive before the panel is added, so the panel starts out hidden. The show
    // animation lasts 0.25 s and the hide 0.2 s.
    void SetUp() override {
        Screen::Of(engine) = {1080, 1920};
        engine.CreateObject("EventSystem").AddBehaviour<EventSystem>();
        canvas = &engine.CreateObject("Canvas").AddBehaviour<Canvas>();
        pointer = &testing::PointerScript::AttachTo(engine);

        SceneObject& box = engine.CreateObject("PopUp", &canvas->GetTransform());
        box.SetActive(false);
        box.AddBehaviour<RectTransform>().SetSizeDelta({900, 700});
        box.AddBehaviour<UiImage>();
        popUp = &box.AddBehaviour<PopUpPanel>();
        popUp->SetAnim(PanelAnimations::Add(box, 0.25f, 0.2f));
        title = &Text("Title", box, {0, 250});
        message = &Text("Message", box, {0, 100});
        popUp->SetTitleTxt(title);
        popUp->SetMessageTxt(message);
        std::vector<Ref<Button>> slots;
        for (int j = 0; j < kSlots; ++j) {
            SceneObject& slot =
                engine.CreateObject("Slot" + std::to_string(j), &box.GetTransform());
            auto& rect = slot.AddBehaviour<RectTransform>();
            rect.SetSizeDelta({200, 100});
            // Slot centres lie at x = -300, 0 and 300. At 200 wide they reach from -400 to 400,
            // inside the box's half width of 450, and do not overlap.
            rect.SetAnchoredPosition({-300.0f + 300.0f * static_cast<float>(j), -200});
            slot.AddBehaviour<UiImage>();
            // Buttons and labels grow together, so one index means the same slot in both and in
            // the panel's own list.
            buttons.push_back(&slot.AddBehaviour<Button>());
            labels.push_back(&Text("Label", slot, {0, 0}));
            slots.emplace_back(buttons.back());
        }
        popUp->SetButtons(std::move(slots));
    }

    UiText& Text(const std::string& name, SceneObject& parent, Vector2 at) {
        SceneObject& object = engine.CreateObject(name, &parent.GetTransform());
        auto& rect = object.AddBehaviour<RectTransform>();
        rect.SetSizeDelta({800, 100});
        rect.SetAnchoredPosition(at);
        return object.AddBehaviour<UiText>();
    }
    void Frames(int count) { testing::RunFrames(engine, count); }
    void StepUntil(ShowState state) {
        // At most 120 frames, two seconds, which is well beyond either animation.
        for (int i = 0; i < 120 && popUp->CurrentShowState() != state; ++i) {
            engine.Step(kFrame);
        }
        // A fatal assertion in a helper returns from the helper only; the calling test carries on.
        ASSERT_EQ(popUp->CurrentShowState(), state);
    }
    // A tap on the slot's centre through the event system, in one frame.
    void Tap(int slot) {
        // The position is taken at the time of the tap, from the slot's current place on the
        // screen, so the box should be at rest.
        const Vector2 at = buttons[slot]->GetBehaviour<RectTransform>()->ScreenPosition();
        pointer->QuickTap(at);
        engine.Step(kFrame);
    }
    std::vector<bool> ActiveSlots() const {
        std::vector<bool> active;
        for (const Button* button : buttons) {
            // Reads the slot's own flag, which does not depend on whether the box itself is
            // active.
            active.push_back(button->Object().ActiveSelf());
        }
        return active;
    }
    // Includes the labels of slots that are switched off, which keep whatever text they last had.
    std::vector<std::string> Labels() const {
        std::vector<std::string> texts;
        for (const UiText* label : labels) {
            texts.push_back(label->Text());
        }
        return texts;
    }

    Engine engine;
    Canvas* canvas = nullptr;
    testing::PointerScript* pointer = nullptr;
    PopUpPanel* popUp = nullptr;
    UiText* title = nullptr;
    UiText* message = nullptr;
    std::vector<Button*> buttons;
    std::vector<UiText*> labels;
};

TEST_F(PopUpPanelTest, ConfirmationAnswersNoThenYesAndReportsAsTheHideStarts) {
    // Both answers use the same box, so the second round also shows that a hidden box can be
    // opened again with its old callback gone.
    for (const bool yes : {false, true}) {
        std::vector<bool> answers;
        popUp->ShowAsConfirmation("2x Earning", "Watch a video?",
                                  [&answers](bool answer) { answers.push_back(answer); });
        EXPECT_EQ(popUp->CurrentShowState(), ShowState::ShowAnimation);
        StepUntil(ShowState::Show);
        EXPECT_EQ(title->Text(), "2x Earning");
        EXPECT_EQ(message->Text(), "Watch a video?");
        EXPECT_EQ(popUp->MViewModel().Title, "2x Earning");
        EXPECT_EQ(Labels()[0], "No");
        EXPECT_EQ(Labels()[1], "Yes");
        EXPECT_EQ(ActiveSlots(), (std::vector<bool>{true, true, false}));

        // Slot 0 is No and slot 1 is Yes.
        Tap(yes ? 1 : 0);
        // The answer arrives in the frame of the tap, while the hide animation has only begun and
        // the box still counts as showing. The size check after the hide makes sure it is not
        // reported a second time.
        EXPECT_EQ(answers, std::vector<bool>{yes});
        EXPECT_EQ(popUp->CurrentShowState(), ShowState::HideAnimation);
        EXPECT_TRUE(popUp->Showing());
        StepUntil(ShowState::Hide);
        EXPECT_FALSE(popUp->Showing());
        EXPECT_EQ(answers.size(), 1u);
    }
}

TEST_F(PopUpPanelTest, InfoHasOneOkButtonAndTheOthersAreSwitchedOff) {
    int closed = 0;
    popUp->ShowAsInfo("No Ads", "Please turn on your internet connection!", [&] { ++closed; });
    StepUntil(ShowState::Show);
    EXPECT_EQ(ActiveSlots(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(Labels()[0], "Ok");
    Tap(0);
    EXPECT_EQ(closed, 1);
    StepUntil(ShowState::Hide);

    // Without a close action the button still closes the box.
    popUp->ShowAsInfo("No Ads", "Again", nullptr);
    StepUntil(ShowState::Show);
    Tap(0);
    EXPECT_EQ(popUp->CurrentShowState(), ShowState::HideAnimation);
    // Still 1: the close action of the first info box is no longer attached to the slot.
    EXPECT_EQ(closed, 1);
}

TEST_F(PopUpPanelTest, NewContentReplacesTheSlotsListeners) {
    std::vector<std::string> calls;
    const auto note = [&calls](std::string what) {
        return [&calls, what] { calls.push_back(what); };
    };
    int stranger = 0;
    // A listener added from outside the panel. Setting content clears the slot's click event
    // completely, so this one goes too.
    buttons[0]->Clicked().Subscribe([&stranger] { ++stranger; });
    // The models use three buttons, then one, then two, so slot 1 is filled, switched off and
    // filled again.
    popUp->SetMViewModel({"A", "first", {{"a0", note("a0")}, {"a1", note("a1")}, {"a2", nullptr}}});
    popUp->SetMViewModel({"B", "second", {{"b0", note("b0")}}});
    EXPECT_EQ(ActiveSlots(), (std::vector<bool>{true, false, false}));
    popUp->SetMViewModel({"C", "third", {{"c0", note("c0")}, {"c1", note("c1")}}});
    EXPECT_EQ(ActiveSlots(), (std::vector<bool>{true, true, false}));
    // Slot 2 still reads "a2", because a slot that is not needed is switched off without its label
    // being touched.
    EXPECT_EQ(Labels(), (std::vector<std::string>{"c0", "c1", "a2"}));

    popUp->Show(false, nullptr);
    Tap(1);
    // Only the latest listener runs: a1 was dropped although the model in between did not use slot
    // 1.
    EXPECT_EQ(calls, (std::vector<std::string>{"c1"}));
    EXPECT_EQ(stranger, 0);
    EXPECT_EQ(buttons[1]->Clicked().SubscriberCount(), 1u);
}

TEST_F(PopUpPanelTest, WithoutButtonsTheBoxClosesOnlyFromCode) {
    // Shown and hidden once as an info box first, so slot 0 has had a closing button that the
    // empty model must take away.
    popUp->ShowAsInfo("T", "M", nullptr);
    popUp->Hide(false, nullptr);
    popUp->SetMViewModel({"Saving", "Please wait", {}});
    EXPECT_EQ(ActiveSlots(), (std::vector<bool>{false, false, false}));
    popUp->Show(true, nullptr);
    // Five seconds, to show that the box does not close by itself after a while.
    Frames(300);
    EXPECT_EQ(popUp->CurrentShowState(), ShowState::Show);
    // Taps where the buttons were do nothing.
    Tap(0);
    EXPECT_EQ(popUp->CurrentShowState(), ShowState::Show);
    popUp->Hide(true, nullptr);
    StepUntil(ShowState::Hide);
}

TEST_F(PopUpPanelTest, TooManyButtonsKeepsThePreviousContent) {
    int answered = 0;
    popUp->SetMViewModel({"Old", "old message", {{"one", [&] { ++answered; }}, {"two", nullptr}}});
    PopUpPanel::ViewModel tooMany{"New", "new message", {}};
    // The bound is inclusive, which makes four buttons for three slots.
    for (int j = 0; j <= kSlots; ++j) {
        tooMany.Buttons.push_back({"b" + std::to_string(j), nullptr});
    }
    // Caught by hand instead of with EXPECT_THROW, so that the message can be compared as well.
    try {
        popUp->SetMViewModel(tooMany);
        ADD_FAILURE() << "four buttons fit three slots";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Too Many Buttons");
    }
    // The count is checked before anything is written: the stored model, texts, labels and slots
    // are all still the old ones.
    EXPECT_EQ(popUp->MViewModel().Title, "Old");
    EXPECT_EQ(popUp->MViewModel().Buttons.size(), 2u);
    EXPECT_EQ(Labels()[0], "one");
    EXPECT_EQ(Labels()[1], "two");
    EXPECT_EQ(ActiveSlots(), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(title->Text(), "Old");
    EXPECT_EQ(message->Text(), "old message");

    popUp->Show(false, nullptr);
    Tap(0);
    // The old button's action survived the refused model too.
    EXPECT_EQ(answered, 1);
}

// The two Show forms set their content first and only then ask to be shown. On a box that is
// already up, the request throws but the new content stays.
TEST_F(PopUpPanelTest, ShowingAgainAppliesTheContentThenRefuses) {
    popUp->ShowAsInfo("First", "one", nullptr);
    StepUntil(ShowState::Show);
    struct Row {
        const char* name;
        std::function<void()> call;
        std::vector<bool> slots;
    };
    const Row rows[] = {
        {"info", [this] { popUp->ShowAsInfo("Second", "two", nullptr); }, {true, false, false}},
        {"confirmation",
         [this] { popUp->ShowAsConfirmation("Third", "three", nullptr); },
         {true, true, false}},
    };
    // The rows run on one open box without closing it, so the content left at the end is that of
    // the last row.
    for (const Row& row : rows) {
        EXPECT_THROW(row.call(), std::logic_error) << row.name;
        EXPECT_EQ(popUp->CurrentShowState(), ShowState::Show) << row.name;
        EXPECT_EQ(ActiveSlots(), row.slots) << row.name;
    }
    EXPECT_EQ(popUp->MViewModel().Title, "Third");
    EXPECT_EQ(title->Text(), "Third");
    EXPECT_EQ(Labels()[1], "Yes");
    // A confirmation without a callback still closes.
    Tap(1);
    EXPECT_EQ(popUp->CurrentShowState(), ShowState::HideAnimation);
}

}  // namespace
}  // namespace slicefall
