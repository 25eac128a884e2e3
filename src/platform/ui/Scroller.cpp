/*
 * Moves a clipped content sprite along one axis. Drags, wheel steps and requested scrolls reach
 * the position through moveTo(), either at once or by way of an ease or a throw that advanceTime()
 * steps on the frame clock. Layout is lazy: a change of size or paging marks it stale, and
 * validate() redoes it and refreshes _contentLength, from which the scroll limits are worked out.
 * wake() joins the clock when a motion or the bar's fade begins, and advanceTime() leaves it once
 * nothing moves or fades.
 */
#include "platform/ui/Scroller.h"

#include "platform/core/FrameClock.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"
#include "platform/display/WheelEvent.h"
#include "platform/tween/Easing.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/Theme.h"

#include <algorithm>
#include <cmath>

namespace plat::ui {

namespace {

// Only the moves of this last stretch of a drag count for the speed it is released with.
constexpr double VELOCITY_WINDOW = 0.1;
// A throw slower than this (points a second) has stopped.
constexpr double STOP_SPEED = 10.0;

double now()
{
    return FrameClock::main().elapsed();
}

} // namespace

Scroller::Scroller(double width, double height, bool horizontal, std::shared_ptr<Sprite> content)
    : _content(std::move(content)), _viewWidth(std::max(0.0, width)), _viewHeight(std::max(0.0, height)),
      _horizontal(horizontal), _dragThreshold(Theme::root().dragThreshold)
{
    // A null content is replaced by an empty sprite, so the other methods can use _content without
    // a check.
    if (!_content) {
        _content = std::make_shared<Sprite>();
    }
    _content->setName("scrollContent");
    addChild(_content);
    // The bar is a sibling of the content, not its child, so it stays put while the content moves.
    _bar = std::make_shared<ScrollBar>(horizontal, Theme::root());
    _bar->setVisible(false);
    addChild(_bar);
    setClipRect(Rectangle(0, 0, _viewWidth, _viewHeight));
    addEventListener(TouchEvent::TOUCH, [this](Event& event) { onTouch(event); });
    addEventListener(WheelEvent::WHEEL, [this](Event& event) { onWheel(event); });
    addEventListener(Event::REMOVED_FROM_STAGE, [this](Event& event) {
        if (event.target() != this) {
            return;
        }
        // Ending a drag here goes through motionEnded(), which may start the bar's fade and join
        // the clock again. That is why the fade is zeroed and the clock left after these two
        // calls, not before.
        stopTracking();
        stopMotion();
        _barFade = 0.0;
        updateBar();
        if (clock()) {
            clock()->remove(this);
        }
    });
}

Scroller::~Scroller() = default;

void Scroller::setViewSize(double width, double height)
{
    _viewWidth = std::max(0.0, width);
    _viewHeight = std::max(0.0, height);
    setClipRect(Rectangle(0, 0, _viewWidth, _viewHeight));
    invalidateLayout();
}

void Scroller::setWidth(double value)
{
    setViewSize(value, _viewHeight);
}

void Scroller::setHeight(double value)
{
    setViewSize(_viewWidth, value);
}

double Scroller::maxPositionFor(double contentLength) const
{
    double page = pageLength();
    if (_snapToPages && page > 0.0) {
        int pages = std::max(1, static_cast<int>(std::ceil(contentLength / page - 1e-9)));
        return (pages - 1) * page;
    }
    return std::max(0.0, contentLength - page);
}

double Scroller::maxScrollPosition()
{
    validate();
    return maxPositionFor(_contentLength);
}

bool Scroller::isScrolling() const
{
    return _dragging || _easing || _throwSpeed != 0.0;
}

void Scroller::scrollToPosition(double position, double duration)
{
    // The content length must be current before easeTo() or moveTo() clamps the position against
    // it.
    validate();
    stopTracking();
    if (duration > 0.0) {
        easeTo(position, duration, -1);
        return;
    }
    // A running ease or throw has to end first, or the next advanceTime() would carry the view
    // away from the position set here.
    stopMotion();
    moveTo(position);
    updateBar();
}

void Scroller::setSnapToPages(bool on)
{
    if (_snapToPages != on) {
        _snapToPages = on;
        invalidateLayout();
    }
}

// Rounds up the same way as maxPositionFor(), so the last page and the furthest snapped position
// agree. Empty content and a view of no length both count as one page.
int Scroller::pageCount()
{
    validate();
    double page = pageLength();
    if (page <= 0.0) {
        return 1;
    }
    return std::max(1, static_cast<int>(std::ceil(_contentLength / page - 1e-9)));
}

// While a move to a page runs, this is the page it heads for. Otherwise it is the nearest one:
// position 160 with pages of 100 gives 1.6, so page 2.
int Scroller::selectedPage()
{
    if (_pageTarget >= 0) {
        return _pageTarget;
    }
    double page = pageLength();
    if (page <= 0.0) {
        return 0;
    }
    return std::clamp(static_cast<int>(std::lround(_position / page)), 0, pageCount() - 1);
}

void Scroller::scrollToPage(int page, double duration)
{
    validate();
    stopTracking();
    page = std::clamp(page, 0, pageCount() - 1);
    // Without snapping this can lie past the end and is clamped further on: page 2 of a 250 long
    // content with pages of 100 asks for 200 and stops at 150.
    double target = page * pageLength();
    if (duration > 0.0) {
        easeTo(target, duration, page);
        return;
    }
    stopMotion();
    moveTo(target);
    updateBar();
}

void Scroller::setScrollBarMode(ScrollBarMode mode)
{
    _barMode = mode;
    _barFade = 0.0;
    updateBar();
}

void Scroller::setScrollingEnabled(bool on)
{
    _scrollingEnabled = on;
    if (!on) {
        stopTracking();
        stopMotion();
        updateBar();
    }
}

Rectangle Scroller::getBounds(const DisplayObject* targetSpace) const
{
    return getTransformationMatrix(targetSpace).transformRect(Rectangle(0, 0, _viewWidth, _viewHeight));
}

DisplayObject* Scroller::hitTest(const Point& local)
{
    if (!visible() || !touchable() || !Rectangle(0, 0, _viewWidth, _viewHeight).contains(local)) {
        return nullptr;
    }
    validate();
    if (DisplayObject* hit = Sprite::hitTest(local)) {
        return hit;
    }
    return this; // the empty parts of the view take touches too, so a drag can start anywhere
}

void Scroller::render(Painter& painter)
{
    validate();
    Sprite::render(painter);
}

void Scroller::dispose()
{
    if (clock()) {
        clock()->remove(this);
    }
    stopTracking();
    stopMotion();
    Sprite::dispose();
}

void Scroller::validate()
{
    if (!_layoutDirty || _validating || isDisposed()) {
        return;
    }
    _validating = true;
    // Cleared ahead of layoutContent(), so an invalidateLayout() made during the layout is kept
    // for the next round. A validate() called from inside it returns early instead of recursing.
    _layoutDirty = false;
    _contentLength = layoutContent();
    _validating = false;
    // Content that shrank pulls the position back without a "scroll": nobody scrolled.
    _position = std::clamp(_position, 0.0, maxPositionFor(_contentLength));
    placeContent();
    scrolled();
    updateBar();
}

void Scroller::placeContent()
{
    // Whole points keep the content's text and edges sharp.
    double offset = -std::round(_position);
    if (_horizontal) {
        _content->setX(offset);
        _content->setY(0.0);
    } else {
        _content->setX(0.0);
        _content->setY(offset);
    }
}

// Callers may pass a position out of range, as drags and throws do at the edges; it is clamped
// here. A position that ends up unchanged dispatches nothing.
void Scroller::moveTo(double position)
{
    position = std::clamp(position, 0.0, maxPositionFor(_contentLength));
    if (position == _position) {
        return;
    }
    _position = position;
    placeContent();
    scrolled();
    updateBar();
    // A "scroll" listener may destroy the scroller. The token shows that, and checkPage() must not
    // touch the members afterwards.
    std::weak_ptr<int> alive = aliveToken();
    if (hasEventListener(SCROLL)) {
        dispatchEventWith(SCROLL);
        if (alive.expired()) {
            return;
        }
    }
    checkPage();
}

void Scroller::checkPage()
{
    int page = selectedPage();
    if (page != _lastPage) {
        // Stored before the dispatch, so a listener that scrolls again is compared with the new
        // page and does not get the same change twice.
        _lastPage = page;
        if (hasEventListener(PAGE_CHANGE)) {
            dispatchEventWith(PAGE_CHANGE, false, page);
        }
    }
}

void Scroller::easeTo(double position, double duration, int pageTarget)
{
    stopMotion();
    position = std::clamp(position, 0.0, maxPositionFor(_contentLength));
    // Already there: no motion starts, but the page is still checked and the bar still gets its
    // fade, as after a real move.
    if (position == _position) {
        checkPage();
        motionEnded();
        return;
    }
    _easing = true;
    _easeFrom = _position;
    _easeTo = position;
    _easeTime = 0.0;
    _easeDuration = duration;
    // Set before checkPage(), so "pageChange" goes out when the move to a page starts, not when it
    // arrives.
    _pageTarget = pageTarget;
    checkPage();
    updateBar();
    wake();
}

// Resets the motion's state but leaves the bar's fade and the clock alone; advanceTime() leaves
// the clock on its next step if nothing else needs it.
void Scroller::stopMotion()
{
    _throwSpeed = 0.0;
    _easing = false;
    _pageTarget = -1;
}

// The caller clears the flag or speed of what has ended first, because updateBar() asks
// isScrolling() and would otherwise keep the bar at full strength. wake() is needed since a drag
// runs on touch events and may end with the scroller off the clock.
void Scroller::motionEnded()
{
    if (_barMode == ScrollBarMode::WhileScrolling && _bar->visible()) {
        _barFade = BAR_FADE_DURATION;
        wake();
    }
    updateBar();
}

// With pages of 100 and the view at 130, a slow release rounds 1.3 to page 1, a fast one forward
// takes floor 1 plus 1, page 2, and a fast one back takes ceil 2 minus 1, page 1. The 1e-9 makes a
// position a hair off a page count as on it, so a throw from there moves a whole page.
void Scroller::settleOnPage(double speed)
{
    double page = pageLength();
    if (page <= 0.0) {
        motionEnded();
        return;
    }
    double exact = _position / page;
    int target = static_cast<int>(std::lround(exact));
    if (speed >= PAGE_THROW_SPEED) {
        target = static_cast<int>(std::floor(exact + 1e-9)) + 1;
    } else if (speed <= -PAGE_THROW_SPEED) {
        target = static_cast<int>(std::ceil(exact - 1e-9)) - 1;
    }
    target = std::clamp(target, 0, pageCount() - 1);
    easeTo(target * page, PAGE_DURATION, target);
}

void Scroller::advanceTime(double seconds)
{
    auto self = weak_from_this().lock(); // a "scroll" listener may drop the last other owner
    if (_easing) {
        _easeTime += seconds;
        double t = _easeDuration > 0.0 ? std::min(1.0, _easeTime / _easeDuration) : 1.0;
        if (t >= 1.0) {
            moveTo(_easeTo);
            _easing = false;
            _pageTarget = -1;
            motionEnded();
        } else {
            moveTo(_easeFrom + (_easeTo - _easeFrom) * Easing::easeOutCubic(t));
        }
    } else if (_throwSpeed != 0.0) {
        double next = _position + _throwSpeed * seconds;
        // The power makes the loss depend on time, not on the number of frames: a step of 1/60 s
        // is 16.7 ms, and 0.998 to that power is about 0.967, so 1000 points a second become 967.
        _throwSpeed *= std::pow(DECELERATION_RATE, seconds * 1000.0);
        moveTo(next);
        // moveTo() stores next itself unless it lies beyond the range, so a plain comparison tells
        // that the throw hit an edge.
        if (_position != next || std::abs(_throwSpeed) < STOP_SPEED) {
            _throwSpeed = 0.0; // at an edge, or slowed to a halt
            motionEnded();
        }
    } else if (_barFade > 0.0) {
        _barFade = std::max(0.0, _barFade - seconds);
        updateBar();
    }
    // Checked after motionEnded() may have started a fade, which then keeps the scroller on the
    // clock until it has run out.
    if (!_easing && _throwSpeed == 0.0 && _barFade <= 0.0 && clock()) {
        clock()->remove(this);
    }
}

// Being on a clock already makes this a no-op, so it can be called whenever a motion starts.
void Scroller::wake()
{
    if (!isDisposed() && !clock()) {
        FrameClock::main().add(this);
    }
}

void Scroller::updateBar()
{
    double maxPosition = maxPositionFor(_contentLength);
    bool scrolling = isScrolling();
    bool show =
        maxPosition > 0.0 && (_barMode == ScrollBarMode::Always ||
                              (_barMode == ScrollBarMode::WhileScrolling && (scrolling || _barFade > 0.0)));
    _bar->setVisible(show);
    if (!show) {
        return;
    }
    _bar->update(_viewWidth, _viewHeight, _contentLength, _position, maxPosition);
    // Any drag or motion shows the bar at full strength; after it, alpha follows the time left, so
    // 0.15 of 0.3 seconds gives 0.5.
    bool fading = _barMode == ScrollBarMode::WhileScrolling && !scrolling;
    _bar->setAlpha(fading ? _barFade / BAR_FADE_DURATION : 1.0);
}

// Measured in the scroller's own space, which stays still while the content moves and already
// accounts for the scroller's scale, so the difference of two values is a scroll distance.
double Scroller::along(const Touch& touch) const
{
    Point p = touch.getLocation(this);
    return _horizontal ? p.x : p.y;
}

void Scroller::addSample(double position)
{
    // When the array is full the oldest sample is dropped, which keeps the samples in order of
    // time as releaseSpeed() expects.
    if (_sampleCount == _samples.size()) {
        std::move(_samples.begin() + 1, _samples.end(), _samples.begin());
        --_sampleCount;
    }
    _samples[_sampleCount++] = {now(), position};
}

// Samples at 0.00, 0.15 and 0.20 s with positions 0, 30 and 50 skip the first, which is older than
// the window, and give 20 / 0.05 = 400 points a second. If the finger rested longer than the
// window before lifting, just the last sample remains, the span is 0 and so is the speed.
double Scroller::releaseSpeed() const
{
    if (_sampleCount < 2) {
        return 0.0;
    }
    const Sample& last = _samples[_sampleCount - 1];
    std::size_t first = 0;
    while (first + 1 < _sampleCount && _samples[first].time < last.time - VELOCITY_WINDOW) {
        ++first;
    }
    double span = last.time - _samples[first].time;
    return span > 1e-6 ? (last.position - _samples[first].position) / span : 0.0;
}

void Scroller::onTouch(Event& event)
{
    const TouchEvent* touches = TouchEvent::from(event);
    if (!touches) {
        return;
    }
    if (_touchId >= 0) {
        // A followed touch that is gone without an end of ours (its target left the tree) lets go.
        bool present = std::any_of(touches->touches().begin(), touches->touches().end(),
                                   [this](const Touch& t) { return t.id == _touchId; });
        if (!present) {
            bool wasDragging = _dragging;
            stopTracking();
            if (wasDragging && _snapToPages) {
                settleOnPage(0.0);
            }
        }
    }
    // A new touch is taken up only while none is followed, so a second finger does not disturb a
    // drag.
    if (_touchId < 0) {
        if (std::optional<Touch> began = touches->getTouch(this, TouchPhase::Began)) {
            beginTouch(*began);
        }
        return;
    }
    std::optional<Touch> touch = touches->getTouch(this, std::nullopt, _touchId);
    if (!touch) {
        return;
    }
    if (touch->phase == TouchPhase::Moved) {
        moveTouch(*touch);
    } else if (touch->phase == TouchPhase::Ended) {
        endTouch(*touch);
    }
}

void Scroller::beginTouch(const Touch& touch)
{
    Stage* onStage = stage();
    if (!_scrollingEnabled || (onStage && onStage->isTouchClaimed(touch.id, this))) {
        return;
    }
    validate();
    // Read before stopMotion(), which clears what it looks at.
    bool wasMoving = _easing || _throwSpeed != 0.0;
    stopMotion();
    _touchId = touch.id;
    _touchStart = along(touch);
    _touchStartGlobal = _horizontal ? touch.globalX : touch.globalY;
    _dragStartPosition = _position;
    _dragging = false;
    _sampleCount = 0;
    addSample(_position);
    if (wasMoving) {
        // Catching a moving view only stops it: what lies under the finger is not tapped.
        _dragging = true;
        if (onStage) {
            onStage->claimTouch(touch.id, this);
        }
        updateBar();
    }
}

void Scroller::moveTouch(const Touch& touch)
{
    Stage* onStage = stage();
    if (onStage && onStage->isTouchClaimed(touch.id, this)) {
        stopTracking(); // a scroller inside took this touch for its own drag
        return;
    }
    double at = along(touch);
    if (!_dragging) {
        // The threshold is tested on stage coordinates, the movement on local ones. Content that
        // fits its view does not start a drag, so the touch stays unclaimed.
        double moved = std::abs((_horizontal ? touch.globalX : touch.globalY) - _touchStartGlobal);
        if (moved < _dragThreshold || maxPositionFor(_contentLength) <= 0.0) {
            return;
        }
        _dragging = true;
        if (onStage) {
            onStage->claimTouch(touch.id, this);
        }
    }
    // Worked out from the start of the touch, not from the last move, so clamping at an edge adds
    // no drift. A start position of 50 with the finger going from 200 to 170 gives 80.
    moveTo(_dragStartPosition + (_touchStart - at));
    // Records the clamped position, so pushing against an edge counts as standing still.
    addSample(_position);
}

void Scroller::endTouch(const Touch& touch)
{
    if (_dragging) {
        // Takes in the finger's last place and adds a sample at the time of release. It can also
        // give the touch up when another object has claimed it, so _dragging is read after it.
        moveTouch(touch);
    }
    bool wasDragging = _dragging;
    _touchId = -1;
    _dragging = false;
    if (!wasDragging) {
        return;
    }
    double speed = releaseSpeed();
    if (_snapToPages) {
        settleOnPage(speed);
    } else if (std::abs(speed) >= MIN_THROW_SPEED && maxPositionFor(_contentLength) > 0.0) {
        _throwSpeed = speed;
        updateBar();
        wake();
    } else {
        motionEnded();
    }
}

// Lets go of the touch without a throw or a settle; a caller that wants the view on a whole page
// has to call settleOnPage() itself.
void Scroller::stopTracking()
{
    bool wasDragging = _dragging;
    _touchId = -1;
    _dragging = false;
    if (wasDragging) {
        motionEnded();
    }
}

void Scroller::onWheel(Event& event)
{
    const WheelEvent* wheel = WheelEvent::from(event);
    if (!wheel || !_scrollingEnabled || _dragging) {
        return;
    }
    validate();
    // A horizontal scroller uses the sideways delta if there is one and else the ordinary one, so
    // a plain wheel scrolls it too.
    double delta = _horizontal && wheel->deltaX() != 0.0 ? wheel->deltaX() : wheel->deltaY();
    if (delta == 0.0 || maxPositionFor(_contentLength) <= 0.0) {
        return;
    }
    if (_snapToPages) {
        // During a settle this is the page being headed for, so quick notches add up instead of
        // asking for the same page again.
        int current = selectedPage();
        int page = std::clamp(current + (delta > 0.0 ? 1 : -1), 0, pageCount() - 1);
        if (page == current) {
            return; // at the end: an outer scroller may take the wheel
        }
        easeTo(page * pageLength(), PAGE_DURATION, page);
    } else {
        // Counts from the goal of a running ease: a second notch during the glide from 0 to 60
        // aims at 120.
        double from = _easing ? _easeTo : _position;
        double target = std::clamp(from + delta * WHEEL_STEP, 0.0, maxPositionFor(_contentLength));
        if (target == from) {
            return;
        }
        easeTo(target, WHEEL_DURATION, -1);
    }
    // Reached only when the wheel moved something here; the returns above leave the event to outer
    // objects.
    event.stopPropagation();
}

} // namespace plat::ui
