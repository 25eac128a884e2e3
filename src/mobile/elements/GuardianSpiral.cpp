// The spiral of spent materials into a guardian's still picture.
#include "mobile/elements/GuardianSpiral.h"

#include "mobile/elements/ActionBase.h"
#include "mobile/elements/GuardianAction.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenRunner.h"

#include <cmath>
#include <numbers>

namespace vk::mobile::elements {

std::shared_ptr<plat::DisplayObject> GuardianSpiral::still(const std::string& folder)
{
    // An action is known by its name: the holder carries the picture's name instead.
    auto holder = std::make_shared<plat::Sprite>();
    holder->setName(PICTURE);
    holder->addChild(std::make_shared<GuardianAction>(ActionBase::STATIC_BONE, folder));
    holder->setX(PICTURE_X);
    holder->setY(PICTURE_Y);
    holder->setTouchable(false);
    return holder;
}

GuardianSpiral::GuardianSpiral(const std::string& folder,
                               std::vector<std::shared_ptr<plat::DisplayObject>> icons)
    : _icons(std::move(icons))
{
    setName("spiral");
    _picture = still(folder);
    addChild(_picture);
    for (const auto& icon : _icons) {
        icon->setTouchable(false);
        addChild(icon);
    }
    // Sets the icons out on the full circle, so the widget can be shown before start().
    place(0);
}

GuardianSpiral::~GuardianSpiral() = default;

void GuardianSpiral::place(double progress)
{
    const double radius = RADIUS * (1 - progress);
    const double count = static_cast<double>(_icons.size());
    for (std::size_t i = 0; i < _icons.size(); ++i) {
        const double angle = 2 * std::numbers::pi * (static_cast<double>(i) / count + progress);
        plat::DisplayObject& icon = *_icons[i];
        icon.setX(CENTRE_X + radius * std::cos(angle) - icon.width() * icon.scaleX() / 2);
        icon.setY(CENTRE_Y + radius * std::sin(angle) - icon.height() * icon.scaleY() / 2);
    }
}

void GuardianSpiral::start(std::function<void()> faded)
{
    // No fade would exist to report the end, so the callback runs here, before start() returns.
    if (_icons.empty()) {
        if (faded) {
            faded();
        }
        return;
    }
    plat::TweenRunner& runner = plat::TweenRunner::main();
    auto spin = plat::Tween::create(SPIN_SECONDS);
    // The update callback is stored in the tween it reads; a shared pointer captured there would
    // keep the tween alive through itself.
    std::weak_ptr<plat::Tween> weakSpin = spin;
    spin->onUpdate(_owner.bind(std::function<void()>([this, weakSpin] {
        if (auto running = weakSpin.lock()) {
            place(running->ratio());
        }
    })));
    runner.add(spin);
    for (std::size_t i = 0; i < _icons.size(); ++i) {
        auto fade = runner.tween(_icons[i], FADE_SECONDS);
        fade->fadeTo(FADE_TO);
        // The fades are equally long, so the last icon's stands for all of them. It ends 0.2
        // seconds before the 1.5 second spin does.
        if (i + 1 == _icons.size() && faded) {
            fade->onComplete(_owner.bind(std::move(faded)));
        }
    }
}

void GuardianSpiral::dispose()
{
    // The spin is not taken out of the runner here and its update uses this object, so its
    // callback is cut off first. The fades are then removed by icon, which needs _icons still
    // filled.
    _owner.reset();
    for (const auto& icon : _icons) {
        plat::TweenRunner::main().removeTweens(icon);
    }
    _icons.clear();
    _picture.reset();
    plat::Sprite::dispose();
}

} // namespace vk::mobile::elements
