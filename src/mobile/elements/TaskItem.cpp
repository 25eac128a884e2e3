// A row of the task panel.
#include "mobile/elements/TaskItem.h"

#include "controller/LanguageManager.h"
#include "data/Config.h"
#include "data/TaskData.h"
#include "mobile/elements/AssetIcon.h"
#include "mobile/elements/ButtonExtended.h"
#include "mobile/elements/ProgressBar.h"
#include "mobile/elements/TextFieldExtended.h"
#include "mobile/utils/AssetManifest.h"
#include "mobile/utils/UICreator.h"
#include "platform/display/Button.h"
#include "platform/display/Image.h"
#include "platform/display/TextAlign.h"
#include "platform/display/Texture.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

namespace vk::mobile::elements {

using nlohmann::json;
using vk::controller::lang;

namespace {

constexpr const char* DONE_KEY = "task1";
constexpr const char* CLAIM_KEY = "btn32";
constexpr double ROW_WIDTH = 723;
constexpr double BAR_X = 175;
constexpr double BAR_Y = 58;
constexpr double BAR_WIDTH = 300;
constexpr double BAR_HEIGHT = 30;

// Holds the one plate for all rows. A row reads it while it is being built, so replacing or
// clearing it affects only rows created later.
std::shared_ptr<plat::Texture>& sharedPlate()
{
    static std::shared_ptr<plat::Texture> plate;
    return plate;
}

std::shared_ptr<TextFieldExtended> text(const char* name, double width, double height, double x, double y,
                                        double size, std::uint32_t color, const std::string& shown)
{
    auto field =
        std::make_shared<TextFieldExtended>(width, height, shown, data::Config::FONT_NAME, size, color, true);
    field->setName(name);
    field->setX(x);
    field->setY(y);
    field->setHAlign(plat::HAlign::Left);
    field->setTouchable(false);
    return field;
}

} // namespace

const utils::AssetManifest& TaskItem::assets()
{
    // The language keys here are the ones the constructor passes to lang(); a new text in the row
    // needs its key added.
    static const utils::AssetManifest list{.owner = SYMBOL,
                                           .symbols = {{SYMBOL, {PLATE}}},
                                           .textures = {"btn"},
                                           .langKeys = {DONE_KEY, CLAIM_KEY}};
    return list;
}

void TaskItem::useTextures(std::shared_ptr<plat::Texture> plate)
{
    sharedPlate() = std::move(plate);
}

const std::shared_ptr<plat::Texture>& TaskItem::plate()
{
    return sharedPlate();
}

void TaskItem::disposeTextures()
{
    sharedPlate().reset();
}

// Steps down until the table has a row: if the last step is 4, asking for 5 gives 4. It stops at 0
// without checking that step, so for an unknown kind the caller must still handle a missing row.
int TaskItem::shownStep(int type, int step)
{
    // Past the last step the kind is finished and shows its last goal.
    while (step > 0 && !data::TaskData::searchTask(type, step)) {
        --step;
    }
    return step;
}

// The step is looked up from the parameters, while the body reads the members: step is the one
// shown and step_ the one asked for.
TaskItem::TaskItem(int type_, int step_, int amount_)
    : type(type_), step(shownStep(type_, step_)), amount(amount_)
{
    setName(SYMBOL);
    if (const auto& texture = sharedPlate()) {
        auto image = std::make_shared<plat::Image>(texture);
        image->setName(PLATE);
        addChild(image);
    }
    const data::TaskRow* row = data::TaskData::searchTask(type, step);
    if (!row) {
        return; // a kind outside the table: the plate only
    }
    // A lowered step means that the requested one lies past the end of the table. This is set
    // after the missing row check, so an unknown kind is not reported as finished even though its
    // step was lowered to 0.
    _finished = step != step_;
    _goal = row->amount;
    addChild(text(GOAL, 524, 44, 15, 13, 24, 0xFFFFFF, row->desc));
    const double width = sharedPlate() ? sharedPlate()->width() : ROW_WIDTH;
    if (_finished) {
        addChild(text(DONE, width - 30, 44, 15, 45, 24, 0x00FF00, lang(DONE_KEY)));
        // A finished row ends here, with no bar, reward, Claim button or count; code that looks up
        // those children by name must expect null.
        return;
    }
    auto bar = ProgressBar::create(ProgressBar::DRAWTASK);
    bar->setName(BAR);
    // The bar is centred on its x, so at 300 wide it covers 25 to 325 within the row.
    bar->setX(BAR_X);
    bar->setY(BAR_Y);
    bar->setWidth(BAR_WIDTH);
    bar->setHeight(BAR_HEIGHT);
    // A new bar starts full, so it is emptied first to let the tween grow it from nothing.
    bar->setBarScale(0);
    addChild(bar);
    // The cast avoids whole number division, which would give 0 until the goal is reached. An
    // amount of 15 for a goal of 20 gives 0.75; a goal of 0 counts as reached and fills the bar.
    bar->tweenBarScale(_goal > 0 ? std::min(1.0, static_cast<double>(amount) / _goal) : 1.0);

    auto reward = std::make_shared<plat::Sprite>();
    reward->setName(REWARD);
    reward->setX(620);
    reward->setY(9);
    reward->addChild(AssetIcon::create(row->reward));
    addChild(reward);

    auto claim = utils::UICreator::createButton(json{{"name", BTN_CLAIM}, {"text", lang(CLAIM_KEY)}});
    claim->setX(475);
    claim->setY(28);
    // Depends on the amount alone, so the button is usable at once, while the bar is still
    // filling.
    claim->setEnabled(amount >= _goal);
    addChild(claim);

    // The field is 80 wide and starts 40 left of BAR_X, so its box is centred on the bar, and it
    // is added last to lie over the fill. The amount is not capped here: 25 for a goal of 20 shows
    // "25 / 20" beside a full bar.
    auto count = text(COUNT, 80, BAR_HEIGHT, BAR_X - 40, BAR_Y, 18, 0xFFFFFF,
                      std::to_string(amount) + " / " + std::to_string(_goal));
    count->setVAlign(plat::VAlign::Center);
    addChild(count);
}

} // namespace vk::mobile::elements
