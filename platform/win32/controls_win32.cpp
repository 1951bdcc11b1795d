// Design-time controls: images, labels, lines, buttons, timers and menus.
#include "platform/win32/backend.h"
#include "platform/win32/window_backend.h"

#include <algorithm>
#include <chrono>
#include <map>

namespace forms {

namespace detail {

Control::Control(Form* parent, std::string name, int index)
    : m_parent(parent), m_name(std::move(name)), m_index(index)
{
    m_parent->m_controls.push_back(this);
}

Control::~Control() = default;

} // namespace detail

namespace {
using detail::ToPx;
::RECT ToRect(float left, float top, float width, float height)
{
    const int x = ToPx(left), y = ToPx(top);
    return ::RECT { x, y, x + ToPx(width), y + ToPx(height) };
}
} // namespace

// --- Image ------------------------------------------------------------------

Image::Image(Form* parent, std::string name, Design design, int index)
    : Control(parent, std::move(name), index), m_design(std::move(design)) {}

const Picture& Image::PictureRef()
{
    Touch();
    return m_design.picture;
}

void Image::Create(detail::WindowBackend& window)
{
    if (!m_design.picture.IsNull())
        window.AddImage(::POINT { ToPx(m_design.left), ToPx(m_design.top) }, m_design.picture);
}

void Image::Destroy() {}

// --- Label ------------------------------------------------------------------

Label::Label(Form* parent, std::string name, Design design, int index)
    : Control(parent, std::move(name), index), m_design(std::move(design)) {}

std::string Label::Caption()
{
    Touch();
    return m_design.caption;
}

void Label::Create(detail::WindowBackend& window)
{
    window.AddLabel(ToRect(m_design.left, m_design.top, m_design.width, m_design.height), m_design.caption,
                    m_design.font.value_or(Font {}));
}

void Label::Destroy() {}

// --- Line -------------------------------------------------------------------

LineControl::LineControl(Form* parent, std::string name, Design design, int index)
    : Control(parent, std::move(name), index), m_design(design) {}

void LineControl::Create(detail::WindowBackend& window)
{
    window.AddLine(::POINT { ToPx(m_design.x1), ToPx(m_design.y1) }, ::POINT { ToPx(m_design.x2), ToPx(m_design.y2) },
                   m_design.borderColor, m_design.borderWidth);
}

void LineControl::Destroy() {}

// --- CommandButton ----------------------------------------------------------

CommandButton::CommandButton(Form* parent, std::string name, Design design, int index)
    : Control(parent, std::move(name), index), m_design(std::move(design)) {}

void CommandButton::Create(detail::WindowBackend& window)
{
    window.AddButton(ToRect(m_design.left, m_design.top, m_design.width, m_design.height), m_design.caption,
                     m_design.isDefault, [this] {
                         if (Click)
                             Click();
                     });
}

void CommandButton::Destroy() {}

// --- Timer ------------------------------------------------------------------

// Ticks come on a schedule: a handler that switches its own timer off and on
// again keeps the schedule, so a tick's own work does not delay the next one.
// Switched on anywhere else, the countdown starts afresh. Each wait is a
// one-shot system timer on the backend's message window, set for what is
// left until the tick is due.
struct Timer::Backend {
    using Clock = std::chrono::steady_clock;
    ::UINT_PTR id;
    std::function<void()> fire; // the tick: the Timer event on the schedule
    bool active { false };
    Clock::time_point due;      // of the next tick
    Clock::time_point handling; // due time of the tick being handled
    bool inHandler { false };

    void StartFor(Clock::time_point next)
    {
        due = next;
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(due - Clock::now()).count();
        ::SetTimer(detail::MessageWindow(), id, static_cast<::UINT>(std::max<long long>(USER_TIMER_MINIMUM, wait)), nullptr);
        active = true;
    }
    void Stop()
    {
        ::KillTimer(detail::MessageWindow(), id);
        active = false;
    }
};

namespace {
std::map<::UINT_PTR, Timer::Backend*>& LiveTimers()
{
    static auto* timers = new std::map<::UINT_PTR, Timer::Backend*>;
    return *timers;
}
} // namespace

namespace detail {
void OnTimerMessage(::UINT_PTR id)
{
    auto it = LiveTimers().find(id);
    if (it == LiveTimers().end()) {
        ::KillTimer(MessageWindow(), id);
        return;
    }
    Timer::Backend* b = it->second;
    // The system may be early by a fraction of its resolution: wait out the rest.
    if (Timer::Backend::Clock::now() < b->due) {
        b->StartFor(b->due);
        return;
    }
    const std::function<void()> fire = b->fire; // the tick may unload the timer's form
    fire();
}
} // namespace detail

Timer::Timer(Form* parent, std::string name, Design design)
    : Control(parent, std::move(name), -1), m_design(design), m_state(design) {}

Timer::~Timer() = default;

void Timer::Create(detail::WindowBackend&)
{
    static ::UINT_PTR nextId = 1;
    m_state = m_design;
    m_backend = std::make_unique<Backend>(Backend { nextId++, [this] {
        Backend* b = m_backend.get();
        b->handling = b->due;
        b->inHandler = true;
        b->StartFor(b->due + std::chrono::milliseconds(m_state.interval));
        if (OnTimer)
            RunEvent(OnTimer);
        if (m_backend.get() == b)
            b->inHandler = false;
    } });
    LiveTimers()[m_backend->id] = m_backend.get();
    Apply(false);
}

void Timer::Destroy()
{
    if (m_backend) {
        m_backend->Stop();
        LiveTimers().erase(m_backend->id);
    }
    m_backend.reset();
    m_state = m_design;
}

void Timer::Apply(bool switchedOn)
{
    Backend* b = m_backend.get();
    if (!b)
        return;
    if (!m_state.enabled || m_state.interval <= 0) {
        b->Stop();
        return;
    }
    const auto interval = std::chrono::milliseconds(m_state.interval);
    if (switchedOn && b->inHandler)
        b->StartFor(b->handling + interval);
    else if (switchedOn || !b->active)
        b->StartFor(Backend::Clock::now() + interval);
}

bool Timer::Enabled() { Touch(); return m_state.enabled; }
int Timer::Interval() { Touch(); return m_state.interval; }

void Timer::SetEnabled(bool on)
{
    Touch();
    const bool switchedOn = on && !m_state.enabled;
    m_state.enabled = on;
    Apply(switchedOn);
}

void Timer::SetInterval(int ms)
{
    Touch();
    m_state.interval = ms;
    Apply(true);
}

// --- Menu -------------------------------------------------------------------

Menu::Menu(Form* parent, std::string name, std::string caption, Menu* parentMenu)
    : Control(parent, std::move(name), -1), m_caption(std::move(caption))
{
    if (parentMenu)
        parentMenu->m_items.push_back(this);
}

} // namespace forms
