// Text inputs: what typing may add (length cap, character set, digits only, control characters,
// broken UTF-8), Backspace on multi-byte characters, masked display, the caret, and the focus:
// tap to take it, one input at a time, a touch elsewhere or Enter to leave, and platform text
// input on only while some input has it.
#include "platform/ui/TextInput.h"
#include "platform/display/TextField.h"
#include "platform/render/KeyEvent.h"
#include "platform/ui/ScrollContainer.h"

#include "UiTestSupport.h"

#include <gtest/gtest.h>

using namespace plat;
using namespace plat::ui;

namespace {

// Two inputs of 300 x 50 on the stage, at (100, 100) and (100, 200), in the monospaced font.
struct InputFixture : ui_test::UiFixture
{
    std::shared_ptr<TextInput> a = make(100);
    std::shared_ptr<TextInput> b = make(200);
    std::vector<bool> switches; // what the platform's text input was told, in order
    std::vector<std::string> events;

    InputFixture()
    {
        ui_test::registerMonoFont();
        TextInputFocus::main().setTextInputSwitch([this](bool on) { switches.push_back(on); });
        for (auto* input : {a.get(), b.get()}) {
            std::string name = input == a.get() ? "a." : "b.";
            for (const char* type :
                 {Event::CHANGE, TextInput::ENTER, TextInput::FOCUS_IN, TextInput::FOCUS_OUT}) {
                input->addEventListener(type, [this, name, type](Event&) { events.push_back(name + type); });
            }
            input->setFontName("UiMono");
            input->setFontSize(20);
        }
    }

    ~InputFixture()
    {
        // The inputs' listeners write into this fixture: they go before its members do.
        TextInputFocus::main().setTextInputSwitch(nullptr);
        stage->removeChildren(0, -1, true);
    }

    std::shared_ptr<TextInput> make(double y)
    {
        auto input = std::make_shared<TextInput>(300, 50);
        input->setX(100);
        input->setY(y);
        stage->addChild(input);
        return input;
    }

    static void key(std::int32_t code)
    {
        KeyEvent event;
        event.keyCode = code;
        TextInputFocus::main().receiveKey(event);
    }
};

} // namespace

TEST(TextInputTest, TypingKeepsToTheLengthAndTheCharactersTheInputTakes)
{
    struct Case
    {
        const char* what;
        int maxChars;
        const char* restriction;
        bool digits;
        std::vector<std::string> typed;
        std::string expected;
    };
    const Case cases[] = {
        {"length cap", 5, "", false, {"abc", "defg"}, "abcde"},
        {"length in characters", 3, "", false, {"h\xC3\xA9llo"}, "h\xC3\xA9l"},
        {"the name entry's set", 0, "a-zA-Z0-9._-", false, {"ab c!", "d_-.Z9"}, "abcd_-.Z9"},
        {"ranges written backwards, escapes", 0, "z-a\\-", false, {"q-R"}, "q-"},
        {"digits only", 9, "", true, {"12a3-4", "\xEF\xBC\x95", "567890"}, "123456789"},
        {"digits and a set", 0, "0-5", true, {"1a69"}, "1"},
        {"control characters", 0, "", false, {"a\tb\nc\x7F"}, "abc"},
        {"broken UTF-8", 0, "", false, {"a\xFF\xC3", "\xA9z\xE6\x97"}, "az"},
        {"four-byte characters", 2, "", false, {"\xF0\x9F\x98\x80x\xF0\x9F\x98\x80"}, "\xF0\x9F\x98\x80x"},
    };
    for (const Case& c : cases) {
        InputFixture f;
        f.a->setMaxChars(c.maxChars);
        f.a->setRestriction(c.restriction);
        f.a->setDigitsOnly(c.digits);
        f.a->setFocus();
        for (const std::string& text : c.typed) {
            TextInputFocus::main().receiveText(text);
        }
        EXPECT_EQ(f.a->text(), c.expected) << c.what;
    }
}

TEST(TextInputTest, BackspaceTakesOffOneWholeCharacter)
{
    InputFixture f;
    f.a->setText("a\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80"); // a, e acute, a CJK sign, an emoji
    f.a->setFocus();
    const std::string expected[] = {"a\xC3\xA9\xE6\x97\xA5", "a\xC3\xA9", "a", "", ""};
    int changes = 0;
    f.a->addEventListener(Event::CHANGE, [&](Event&) { ++changes; });
    for (const std::string& text : expected) {
        InputFixture::key(KeyEvent::KEY_BACKSPACE);
        EXPECT_EQ(f.a->text(), text);
    }
    EXPECT_EQ(changes, 4); // nothing left to take off is no change

    f.a->setText("ok\xC3"); // set text is kept valid too
    EXPECT_EQ(f.a->text(), "ok");
}

TEST(TextInputTest, AMaskedInputShowsABulletPerCharacterAndThePromptOnlyWhileEmpty)
{
    InputFixture f;
    f.a->setPrompt("Password");
    EXPECT_TRUE(f.a->promptField().visible());
    EXPECT_EQ(f.a->textField().text(), "");
    f.a->setDisplayAsPassword(true);
    f.a->setText("p\xC3\xA4ss");
    EXPECT_EQ(f.a->text(), "p\xC3\xA4ss");
    EXPECT_EQ(f.a->textField().text(), "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2");
    EXPECT_FALSE(f.a->promptField().visible());
    f.a->setDisplayAsPassword(false);
    EXPECT_EQ(f.a->textField().text(), "p\xC3\xA4ss");
}

TEST(TextInputTest, TheCaretBlinksAtTheEndOfTheTextAndNeverLeavesTheBox)
{
    InputFixture f;
    f.a->setFocus();
    // Padding 10 left and right: the text starts 10 in; each character is 10 wide.
    f.a->setText("abc ");
    EXPECT_TRUE(f.a->caretShown());
    EXPECT_DOUBLE_EQ(f.a->caretBounds().x, 10 + 40); // after the blank too
    f.clock.advance(Theme::root().caretBlinkInterval);
    EXPECT_FALSE(f.a->caretShown());
    f.clock.advance(Theme::root().caretBlinkInterval);
    EXPECT_TRUE(f.a->caretShown());
    f.clock.advance(Theme::root().caretBlinkInterval);
    TextInputFocus::main().receiveText("d"); // typing shows it again
    EXPECT_TRUE(f.a->caretShown());

    f.a->setTextAlign(HAlign::Center);
    f.a->setText("abcd");
    EXPECT_DOUBLE_EQ(f.a->caretBounds().x, 10 + (280 - 40) / 2 + 40);

    f.a->setText(std::string(60, 'x')); // 600 wide in a box of 280: the end stays in view
    Rectangle caret = f.a->caretBounds();
    EXPECT_LE(caret.right(), 300 - 10 + 1e-9);
    EXPECT_DOUBLE_EQ(f.a->textField().x() + 600, caret.x - 10);

    f.a->clearFocus();
    EXPECT_FALSE(f.a->caretShown());
}

TEST(TextInputTest, OneInputHasTheFocusAndPlatformTextInputRunsOnlyWhileOneHasIt)
{
    InputFixture f;
    TextInputFocus& focus = TextInputFocus::main();
    f.touches.tap(150, 120);
    EXPECT_EQ(focus.focused(), f.a.get());
    EXPECT_EQ(f.switches, std::vector<bool>{true});
    focus.receiveText("hi");

    f.touches.tap(150, 220); // the other input takes it
    EXPECT_EQ(focus.focused(), f.b.get());
    EXPECT_TRUE(focus.textInputOn());
    EXPECT_TRUE(f.switches.back());
    focus.receiveText("yo");
    EXPECT_EQ(f.a->text(), "hi");
    EXPECT_EQ(f.b->text(), "yo");

    f.touches.tap(700, 500); // the empty stage: nobody types now
    EXPECT_EQ(focus.focused(), nullptr);
    EXPECT_FALSE(f.switches.back());
    focus.receiveText("lost");
    EXPECT_EQ(f.b->text(), "yo");

    f.b->setFocus();
    f.events.clear();
    InputFixture::key(KeyEvent::KEY_RETURN);
    EXPECT_EQ(f.events, (std::vector<std::string>{"b.enter", "b.focusOut"}));
    EXPECT_EQ(focus.focused(), nullptr);

    f.a->setFocus();
    f.a->removeFromParent(); // off the stage: the keyboard goes
    EXPECT_EQ(focus.focused(), nullptr);
    EXPECT_FALSE(f.switches.back());
    auto lone = std::make_shared<TextInput>(100, 30);
    lone->setFocus();
    EXPECT_TRUE(f.switches.back());
    lone.reset(); // destroyed with the focus: nothing is left pointing at it
    EXPECT_EQ(focus.focused(), nullptr);
    EXPECT_FALSE(f.switches.back());
}

TEST(TextInputTest, ATouchThatScrollsTheInputsListDoesNotFocusIt)
{
    InputFixture f;
    auto list = std::make_shared<ScrollContainer>(400, 200);
    list->setY(300);
    list->addItem(f.a);
    list->addItem(std::make_shared<Quad>(300, 600));
    f.stage->addChild(list);
    f.drag(150, 320, 0, -30);
    EXPECT_FALSE(f.a->hasFocus());
    f.touches.tap(150, 305); // the input, scrolled up 30, shows its last 20 points
    EXPECT_TRUE(f.a->hasFocus());
}
