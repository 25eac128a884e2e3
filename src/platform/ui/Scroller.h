// What lists and scroll containers share: a view of a fixed size that clips a content sprite and
// moves it along one axis by drag, mouse wheel, throw and programmatic scrolls, on the frame
// clock, with edge clamping, an optional scroll bar and snapping to whole pages.
//
// Tap versus scroll: a touch becomes a drag only once it has moved dragThreshold stage points
// along the axis; the scroller then claims it on the stage (Stage::claimTouch), so buttons, list
// items and text inputs inside never take its release as a tap. A touch that lands on a moving
// scroller stops it and is claimed at once. Screens hear "scroll" on every change of position.
#pragma once

#include "platform/core/Animatable.h"
#include "platform/display/Sprite.h"

#include <array>
#include <memory>

namespace plat {
class Event;
struct Touch;
} // namespace plat

namespace plat::ui {

class ScrollBar;

class Scroller : public Sprite, public Animatable
{
public:
    // Dispatched (not bubbling) whenever the scroll position changes.
    static constexpr const char* SCROLL = "scroll";
    // Dispatched (not bubbling, data: the page as int) when selectedPage() changes.
    static constexpr const char* PAGE_CHANGE = "pageChange";

    // A throw loses this share of its speed every millisecond.
    static constexpr double DECELERATION_RATE = 0.998;
    // Release speeds (points a second) below this end a drag where it is.
    static constexpr double MIN_THROW_SPEED = 60.0;
    // A paging drag released at least this fast goes on to the next page in its direction.
    static constexpr double PAGE_THROW_SPEED = 300.0;
    // Seconds of a settle onto a page and of a wheel step's glide.
    static constexpr double PAGE_DURATION = 0.3;
    static constexpr double WHEEL_DURATION = 0.15;
    // Points one wheel notch scrolls (a page, when paging).
    static constexpr double WHEEL_STEP = 60.0;
    // Seconds a scroll bar shown only while scrolling takes to fade out.
    static constexpr double BAR_FADE_DURATION = 0.3;

    enum class ScrollBarMode
    {
        Hidden,
        WhileScrolling, // shown while dragged or moving, then fades out
        Always,         // shown whenever there is something to scroll
    };

    Scroller(double width, double height, bool horizontal, std::shared_ptr<Sprite> content);
    ~Scroller() override;

    // The view: what is shown of the content, in the scroller's own space from (0, 0).
    double viewWidth() const { return _viewWidth; }
    double viewHeight() const { return _viewHeight; }
    void setViewSize(double width, double height);
    // Setting the size changes the view, not the scale.
    void setWidth(double value) override;
    void setHeight(double value) override;
    bool isHorizontal() const { return _horizontal; }

    // How far the content is scrolled along the axis, 0 to maxScrollPosition().
    double scrollPosition() const { return _position; }
    double maxScrollPosition();
    double verticalScrollPosition() const { return _horizontal ? 0.0 : _position; }
    double maxVerticalScrollPosition() { return _horizontal ? 0.0 : maxScrollPosition(); }
    double horizontalScrollPosition() const { return _horizontal ? _position : 0.0; }
    double maxHorizontalScrollPosition() { return _horizontal ? maxScrollPosition() : 0.0; }
    // Scrolls to a position (clamped), at once for a duration of 0, else easing over it. Stops
    // any throw; a drag in progress keeps the touch.
    void scrollToPosition(double position, double duration = 0.0);
    void setScrollPosition(double position) { scrollToPosition(position, 0.0); }
    // True while dragged, thrown or easing to a position.
    bool isScrolling() const;
    bool isDragging() const { return _dragging; }

    // Pages are view-sized steps along the axis. With snapping on, a drag settles on a whole
    // page, a fast one on the next page in its direction, and the last page can be reached even
    // when the content ends short of it.
    bool snapToPages() const { return _snapToPages; }
    void setSnapToPages(bool on);
    int pageCount();
    // The page in view, or the one a settle is heading for.
    int selectedPage();
    void scrollToPage(int page, double duration = 0.0);

    ScrollBarMode scrollBarMode() const { return _barMode; }
    void setScrollBarMode(ScrollBarMode mode);
    const ScrollBar& scrollBar() const { return *_bar; }

    // Off: touches and the wheel pass through without scrolling (programmatic scrolls still work).
    bool scrollingEnabled() const { return _scrollingEnabled; }
    void setScrollingEnabled(bool on);
    double dragThreshold() const { return _dragThreshold; }
    void setDragThreshold(double points) { _dragThreshold = points; }

    // The view rectangle: what lies outside it neither shows nor takes touches.
    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    using DisplayObject::getBounds;
    DisplayObject* hitTest(const Point& local) override;
    void render(Painter& painter) override;
    void advanceTime(double seconds) override;
    void dispose() override;

protected:
    Sprite& content() const { return *_content; }
    // Marks the layout stale; it is redone before the next draw, hit test or position query.
    void invalidateLayout() { _layoutDirty = true; }
    // Lays the content out (called only while stale); returns its length along the axis.
    virtual double layoutContent() = 0;
    // After every change of position or layout, with the content moved already.
    virtual void scrolled() {}
    // Lays out when stale, clamps the position to the new length and refreshes the bar.
    void validate();

private:
    struct Sample
    {
        double time;
        double position;
    };

    std::shared_ptr<Sprite> _content;
    std::shared_ptr<ScrollBar> _bar;
    double _viewWidth;
    double _viewHeight;
    bool _horizontal;
    bool _layoutDirty = true;
    bool _validating = false;
    double _contentLength = 0.0;
    double _position = 0.0;
    double _dragThreshold;
    bool _scrollingEnabled = true;
    bool _snapToPages = false;
    ScrollBarMode _barMode = ScrollBarMode::WhileScrolling;
    int _lastPage = 0;

    // The touch being followed (-1: none), where it began (along the axis, and on the stage for
    // the threshold, which counts in stage points whatever the scroller's scale) and the position
    // then.
    int _touchId = -1;
    bool _dragging = false;
    double _touchStart = 0.0;
    double _touchStartGlobal = 0.0;
    double _dragStartPosition = 0.0;
    std::array<Sample, 8> _samples{};
    std::size_t _sampleCount = 0;

    // Motion on the clock: a throw, or an eased move to a target.
    double _throwSpeed = 0.0;
    bool _easing = false;
    double _easeFrom = 0.0, _easeTo = 0.0, _easeTime = 0.0, _easeDuration = 0.0;
    int _pageTarget = -1;
    double _barFade = 0.0; // seconds left of the bar's fade-out

    void onTouch(Event& event);
    void onWheel(Event& event);
    void beginTouch(const Touch& touch);
    void moveTouch(const Touch& touch);
    void endTouch(const Touch& touch);
    void stopTracking();
    double along(const Touch& touch) const;
    void addSample(double position);
    double releaseSpeed() const;

    // Moves to position (clamped); dispatches "scroll" and "pageChange" when it changed.
    void moveTo(double position);
    void easeTo(double position, double duration, int pageTarget);
    void stopMotion();
    void motionEnded();
    void settleOnPage(double speed);
    double pageLength() const { return _horizontal ? _viewWidth : _viewHeight; }
    double maxPositionFor(double contentLength) const;
    void placeContent();
    void updateBar();
    void checkPage();
    void wake();
};

} // namespace plat::ui
