/*
 * Builds a fixed scene: first the theme, then a list, a tiled grid, a pager and three text inputs,
 * and last the event log that they report to. The stage holds the scene through its root sprite,
 * so the controls live on after build() returns. Listeners share the log, labels and dots by
 * shared pointer, but reach the control they sit on by raw pointer. The log's text field is made
 * last, so nothing may write to the log before that.
 */
#include "platform/ui/UiDemo.h"

#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/ui/List.h"
#include "platform/ui/ScrollContainer.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/Theme.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace plat::ui {

namespace {

constexpr std::uint32_t BACKGROUND = 0x1B2838;
constexpr std::uint32_t PANEL = 0x223246;
constexpr std::uint32_t ROW = 0x2A3D54;
constexpr std::uint32_t ROW_ALT = 0x263850;
constexpr std::uint32_t ROW_SELECTED = 0x3F6E91;
constexpr std::uint32_t MUTED = 0x9FB3C8;
constexpr std::uint32_t ACCENT = 0xF8D00C;

std::shared_ptr<TextField> label(Sprite& parent, double x, double y, double w, double h,
                                 const std::string& text, double size, std::uint32_t color = 0xFFFFFF,
                                 HAlign align = HAlign::Left)
{
    auto field = std::make_shared<TextField>(w, h, text, "GameFont", size, color);
    field->setX(x);
    field->setY(y);
    field->setHAlign(align);
    // Labels lie on top of rows and tiles, so they must not take the touches meant for those.
    field->setTouchable(false);
    parent.addChild(field);
    return field;
}

std::shared_ptr<Quad> box(Sprite& parent, double x, double y, double w, double h, std::uint32_t color)
{
    auto quad = std::make_shared<Quad>(w, h, color);
    quad->setX(x);
    quad->setY(y);
    parent.addChild(quad);
    return quad;
}

// A white disc with a soft edge, tinted per row.
std::shared_ptr<Texture> disc(int size)
{
    // Every byte starts at 255, which makes the disc white; the loop then writes only the fourth
    // byte of each pixel, its alpha.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size) * size * 4, 255);
    double r = size / 2.0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Alpha falls from 1 to 0 over the last pixel before the rim, measured from pixel
            // centres. With size 32, r is 16: a centre up to 14.5 from the middle is opaque, one
            // 15 away gets 0.5 (alpha 127), and from 15.5 on it is clear.
            double inside = std::clamp(r - 0.5 - std::hypot(x + 0.5 - r, y + 0.5 - r), 0.0, 1.0);
            pixels[(static_cast<std::size_t>(y) * size + x) * 4 + 3] =
                static_cast<std::uint8_t>(inside * 255);
        }
    }
    return Texture::fromPixels(size, size, std::move(pixels));
}

std::uint32_t hue(int i)
{
    static const std::uint32_t colors[] = {0xE05A47, 0xF2A541, 0x6BBF59, 0x3FA7D6, 0x8E6CCF, 0xE06C9F};
    // The six colours repeat, so hue(7) equals hue(1). A negative i turns into a large unsigned
    // number and still lands inside the table.
    return colors[static_cast<std::size_t>(i) % std::size(colors)];
}

// A list row: a stripe, a tinted disc and two lines of text.
class DemoRow : public ListItemRenderer
{
public:
    static constexpr double WIDTH = 284, HEIGHT = 52;

    explicit DemoRow(std::shared_ptr<Texture> icon)
    {
        // The stripe is added first so that the icon and the text are drawn over it.
        _back = box(*this, 0, 0, WIDTH, HEIGHT, ROW);
        _icon = std::make_shared<Image>(std::move(icon));
        _icon->setX(10);
        _icon->setY(10);
        addChild(_icon);
        _title = label(*this, 54, 4, 220, 26, "", 20);
        _note = label(*this, 54, 28, 220, 20, "", 16, MUTED);
    }

protected:
    // Sets every part that depends on the item, so nothing of an earlier item stays when the
    // renderer gets a new one. A missing key falls back to the default given to value().
    void commitData() override
    {
        _title->setText(data().value("title", ""));
        _note->setText(data().value("note", ""));
        _icon->setColor(hue(data().value("id", 0)));
    }
    void indexChanged() override { restyle(); }
    void selectionChanged() override { restyle(); }

private:
    std::shared_ptr<Quad> _back;
    std::shared_ptr<Image> _icon;
    std::shared_ptr<TextField> _title, _note;

    // The colour depends on both the selection and the index, so both hooks come here. Selection
    // wins; otherwise even indexes get ROW and odd ones ROW_ALT.
    void restyle() { _back->setColor(isSelected() ? ROW_SELECTED : index() % 2 ? ROW_ALT : ROW); }
};

// A page of the pager: a card with its number.
class DemoPage : public ListItemRenderer
{
public:
    static constexpr double WIDTH = 280, HEIGHT = 170;

    DemoPage()
    {
        _card = box(*this, 0, 0, WIDTH, HEIGHT, 0x3FA7D6);
        _number = label(*this, 0, 30, WIDTH, 70, "", 48, 0xFFFFFF, HAlign::Center);
        _number->setBold(true);
        _hint = label(*this, 0, 110, WIDTH, 30, "", 18, 0xFFFFFF, HAlign::Center);
    }

protected:
    void commitData() override
    {
        // Pages count from 0 in the data and from 1 on the card. The shift by 2 starts page 0 on
        // the third colour, and page 4 wraps round to the first.
        int page = data().value("page", 0);
        _card->setColor(hue(page + 2));
        _number->setText("Page " + std::to_string(page + 1));
        _hint->setText(data().value("hint", ""));
    }

private:
    std::shared_ptr<Quad> _card;
    std::shared_ptr<TextField> _number, _hint;
};

// The last few events, newest at the bottom.
struct EventLog
{
    // Must be set before the first add(), which writes to it unchecked.
    std::shared_ptr<TextField> field;
    std::deque<std::string> lines;

    void add(std::string line)
    {
        lines.push_back(std::move(line));
        // A seventh line pushes out the oldest, so the text never has more than six entries.
        while (lines.size() > 6) {
            lines.pop_front();
        }
        std::string text;
        for (const std::string& l : lines) {
            // The line break goes in front of each entry but the first, which leaves no empty line
            // at the end.
            text += (text.empty() ? "" : "\n") + l;
        }
        field->setText(text);
    }
};

} // namespace

void UiDemo::build(Stage& stage)
{
    stage.setColor(BACKGROUND);
    Theme& theme = Theme::root();
    // These values must be set before any control is made, since controls copy the theme when they
    // are built. The root theme is shared, so controls made later outside this scene get them too.
    theme.fontSize = 20;
    theme.inputBackgroundColor = 0x0F1823;
    theme.caretColor = ACCENT;
    theme.scrollBarColor = 0xC8D6E5;

    auto root = std::make_shared<Sprite>();
    root->setName("uiDemo");
    stage.addChild(root);
    Sprite& s = *root;
    auto title = label(s, 20, 6, 920, 36, "Tessaroc UI controls", 26);
    title->setBold(true);
    auto log = std::make_shared<EventLog>();

    // A list of a thousand rows on a handful of renderers.
    auto rowsLabel = label(s, 20, 44, 300, 24, "List: 1,000 rows", 16, MUTED);
    box(s, 20, 70, 300, 550, PANEL);
    auto list = std::make_shared<List>(300, 550, Layout::vertical(4, LayoutAlign::Center));
    list->setName("list");
    list->setX(20);
    list->setY(70);
    list->setScrollBarMode(Scroller::ScrollBarMode::Always);
    auto icon = disc(32);
    // The factory keeps the icon alive, and all rows share that one texture; each row tints its
    // own Image instead.
    list->setItemRendererFactory([icon] { return std::make_shared<DemoRow>(icon); });
    list->setItemSize(DemoRow::WIDTH, DemoRow::HEIGHT);
    nlohmann::json rows = nlohmann::json::array();
    for (int i = 0; i < 1000; ++i) {
        rows.push_back(
            {{"id", i}, {"title", "Row " + std::to_string(i + 1)}, {"note", "drag, throw or wheel"}});
    }
    list->setDataProvider(std::move(rows));
    s.addChild(list);
    // The listener is stored in the list itself, so capturing the shared pointer would make the
    // list keep itself alive.
    List* listPtr = list.get();
    list->addEventListener(Scroller::SCROLL, [rowsLabel, listPtr](Event&) {
        rowsLabel->setText("List: 1,000 rows on " + std::to_string(listPtr->rendererCount()) + " renderers");
    });
    list->addEventListener(List::ITEM_TRIGGERED, [log](Event& e) {
        // Adding 1 matches the titles set above, where item 0 is "Row 1".
        log->add("row " + std::to_string(e.dataAs<int>(-1) + 1) + " tapped");
    });

    // A tiled grid of plain display objects.
    label(s, 340, 44, 300, 24, "Scroll container: tiled rows", 16, MUTED);
    box(s, 340, 70, 300, 550, PANEL);
    auto grid = std::make_shared<ScrollContainer>(300, 550, Layout::tiled(8, LayoutAlign::Center));
    grid->setName("grid");
    grid->setX(340);
    grid->setY(70);
    // At most four tiles of 64 fit across 300 points, so 60 tiles need at least 15 rows, or 960
    // points, and the 550-point view has something to scroll.
    for (int i = 0; i < 60; ++i) {
        auto tile = std::make_shared<Sprite>();
        box(*tile, 0, 0, 64, 64, hue(i));
        label(*tile, 0, 0, 64, 64, std::to_string(i + 1), 22, 0xFFFFFF, HAlign::Center);
        grid->addItem(tile);
    }
    s.addChild(grid);

    // A pager that settles on whole pages, with a dot per page.
    label(s, 660, 44, 280, 24, "Pager: snaps to pages", 16, MUTED);
    auto pager = std::make_shared<List>(280, 170, Layout::horizontal());
    pager->setName("pager");
    pager->setX(660);
    pager->setY(70);
    pager->setSnapToPages(true);
    pager->setScrollBarMode(Scroller::ScrollBarMode::Hidden);
    pager->setSelectable(false);
    // A page is exactly as large as the pager's view, 280 x 170, so one settled page fills it.
    pager->setItemSize(DemoPage::WIDTH, DemoPage::HEIGHT);
    pager->setItemRendererFactory([] { return std::make_shared<DemoPage>(); });
    nlohmann::json pages = nlohmann::json::array();
    for (int i = 0; i < 5; ++i) {
        pages.push_back({{"page", i}, {"hint", i == 4 ? "the last page" : "swipe sideways"}});
    }
    pager->setDataProvider(std::move(pages));
    s.addChild(pager);
    auto dots = std::make_shared<std::vector<std::shared_ptr<Quad>>>();
    for (int i = 0; i < 5; ++i) {
        // The pager's middle is at 660 + 140 = 800. Half of five 18-point steps is 45, so the dots
        // start at 755, 773, 791, 809 and 827. The first is lit to match page 0.
        dots->push_back(box(s, 660 + 140 - 5 * 18 / 2.0 + i * 18, 250, 10, 10, i == 0 ? ACCENT : MUTED));
    }
    pager->addEventListener(Scroller::PAGE_CHANGE, [dots, log](Event& e) {
        int page = e.dataAs<int>(0);
        // Recolours all the dots, so the page shown before need not be remembered.
        for (std::size_t i = 0; i < dots->size(); ++i) {
            (*dots)[i]->setColor(static_cast<int>(i) == page ? ACCENT : MUTED);
        }
        log->add("page " + std::to_string(page + 1));
    });

    // Text inputs: a name of allowed characters, a digits-only id and a masked password.
    label(s, 660, 270, 280, 24, "Text inputs", 16, MUTED);
    // Capturing by reference is fine for this helper, which runs only inside build(). The
    // listeners it adds outlive build() and so capture by value.
    auto input = [&](double y, const std::string& name, const std::string& prompt) {
        auto field = std::make_shared<TextInput>(280, 44);
        field->setName(name);
        field->setX(660);
        field->setY(y);
        field->setPrompt(prompt);
        s.addChild(field);
        TextInput* raw = field.get();
        field->addEventListener(Event::CHANGE, [log, raw, name](Event&) {
            // The log is on screen, so a masked input reports "(hidden)", or nothing when empty,
            // in place of its text. The mask is looked up at each event, which is why it can be
            // switched on after this listener is added.
            log->add(
                name + ": " +
                (raw->displayAsPassword() ? std::string(raw->text().size() ? "(hidden)" : "") : raw->text()));
        });
        field->addEventListener(TextInput::ENTER, [log, name](Event&) { log->add(name + ": enter"); });
        return field;
    };
    auto name = input(296, "name", "Name: letters, digits . _ -");
    name->setMaxChars(20);
    name->setRestriction("a-zA-Z0-9._-");
    auto id = input(348, "id", "Friend id: digits");
    id->setDigitsOnly(true);
    id->setMaxChars(9);
    auto password = input(400, "password", "Password");
    password->setDisplayAsPassword(true);
    password->setMaxChars(20);

    label(s, 660, 452, 280, 24, "Events", 16, MUTED);
    box(s, 660, 478, 280, 142, PANEL);
    log->field = label(s, 670, 484, 260, 130, "", 16, 0xFFFFFF);
    log->field->setVAlign(VAlign::Top);
    // The first entry can be written only now that the log has its field.
    log->add("tap a row, swipe the pager, type");
}

} // namespace plat::ui
