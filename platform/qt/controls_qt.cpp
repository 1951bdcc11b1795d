// Design-time controls: images, labels, lines, buttons, timers and menus.
#include "platform/qt/backend.h"
#include "platform/qt/window_backend.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <chrono>

namespace forms {

namespace detail {

// Adds itself to the form's list, which therefore follows construction order. The parent must not
// be null. The derived part isn't constructed yet at this point, so the list's virtual calls have
// to wait until later.
Control::Control(Form* parent, std::string name, int index)
    : m_parent(parent), m_name(std::move(name)), m_index(index)
{
    m_parent->m_controls.push_back(this);
}

Control::~Control() = default;

} // namespace detail

namespace {
using detail::ToPx;
// Each value is rounded on its own. At 15 twips per pixel, left 100 and width 100 both become 7,
// which puts the right edge at 14, though 200 twips alone would round to 13.
QRect ToRect(float left, float top, float width, float height)
{
    return QRect(ToPx(left), ToPx(top), ToPx(width), ToPx(height));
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

// The window's widget is handed the picture and its top-left corner, with no size. A null picture
// adds nothing.
void Image::Create(detail::WindowBackend& window)
{
    if (!m_design.picture.IsNull())
        window.Widget()->AddImage(QPointF(ToPx(m_design.left), ToPx(m_design.top)), m_design.picture.data()->image);
}

// Nothing to undo: the picture was handed to the window's widget, and no reference to an entry
// there is kept here.
void Image::Destroy() {}

// --- Label ------------------------------------------------------------------

Label::Label(Form* parent, std::string name, Design design, int index)
    : Control(parent, std::move(name), index), m_design(std::move(design)) {}

std::string Label::Caption()
{
    Touch();
    return m_design.caption;
}

// The label is a child of the window's widget, which deletes it, so Destroy has nothing to do. A
// design without a font gets the default Font.
void Label::Create(detail::WindowBackend& window)
{
    auto* label = new QLabel(QString::fromStdString(m_design.caption), window.Widget());
    label->setObjectName(QString::fromStdString(Name()));
    label->setFont(detail::ToQFont(m_design.font.value_or(Font {})));
    label->setGeometry(ToRect(m_design.left, m_design.top, m_design.width, m_design.height));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Clicks on the text reach the window beneath as if the label weren't there.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A child added to a parent that is already visible stays hidden until shown.
    label->show();
}

void Label::Destroy() {}

// --- Line -------------------------------------------------------------------

LineControl::LineControl(Form* parent, std::string name, Design design, int index)
    : Control(parent, std::move(name), index), m_design(design) {}

// The end points are converted from twips, but borderWidth is passed on as it stands.
void LineControl::Create(detail::WindowBackend& window)
{
    window.Widget()->AddLine(QPointF(ToPx(m_design.x1), ToPx(m_design.y1)), QPointF(ToPx(m_design.x2), ToPx(m_design.y2)),
                             detail::ToQColor(m_design.borderColor), m_design.borderWidth);
}

void LineControl::Destroy() {}

// --- CommandButton ----------------------------------------------------------

CommandButton::CommandButton(Form* parent, std::string name, Design design, int index)
    : Control(parent, std::move(name), index), m_design(std::move(design)) {}

// The button belongs to the window's widget. Its click connection goes with it, but uses this
// control, which must therefore outlive it.
void CommandButton::Create(detail::WindowBackend& window)
{
    auto* button = new QPushButton(QString::fromStdString(m_design.caption), window.Widget());
    button->setObjectName(QString::fromStdString(Name()));
    button->setGeometry(ToRect(m_design.left, m_design.top, m_design.width, m_design.height));
    button->setFont(detail::ToQFont(Font {}));
    if (m_design.isDefault) {
        button->setDefault(true);
        // The window has to be told as well: Qt acts on a default button by itself only in a
        // dialog.
        window.Widget()->SetDefaultButton(button);
    }
    QObject::connect(button, &QPushButton::clicked, button, [this] {
        // Looked up at each click, so a handler assigned after Create still counts.
        if (Click)
            RunEvent(Click);
    });
    button->show();
}

void CommandButton::Destroy() {}

// --- Timer ------------------------------------------------------------------

// Ticks come on a schedule: a handler that switches its own timer off and on
// again keeps the schedule, so a tick's own work does not delay the next one.
// Switched on anywhere else, the countdown starts afresh.
struct Timer::Backend {
    using Clock = std::chrono::steady_clock;
    // Turns null by itself when the window's widget deletes the timer, which may be before
    // Destroy.
    QPointer<QTimer> timer;
    Clock::time_point due;         // of the next tick
    Clock::time_point handling;    // due time of the tick being handled
    bool inHandler { false };

    // Waits for what is left until `next`, not for a full interval, so lateness doesn't add up.
    // With an interval of 50 ms, a tick due at 1000 but handled at 1012 sets the next for 1050 and
    // waits 38 ms. A time already past gives a wait of 0, and the tick comes as soon as the event
    // loop is free.
    void StartFor(Clock::time_point next)
    {
        due = next;
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(due - Clock::now());
        timer->start(std::max<std::chrono::milliseconds::rep>(0, wait.count()));
    }
};

Timer::Timer(Form* parent, std::string name, Design design)
    : Control(parent, std::move(name), -1), m_design(design), m_state(design) {}

// Defined here, where Backend is a complete type, as the unique_ptr needs to delete it.
Timer::~Timer() = default;

void Timer::Create(detail::WindowBackend& window)
{
    // Each creation starts from the design's values, not from what an earlier window's code had
    // set.
    m_state = m_design;
    m_backend = std::make_unique<Backend>();
    auto* timer = new QTimer(window.Widget());
    timer->setTimerType(Qt::PreciseTimer);
    // Every tick arms the next through StartFor; a repeating QTimer would keep its own rhythm
    // instead of the one in `due`.
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, timer, [this] {
        Backend* b = m_backend.get();
        if (!b)
            return;
        b->handling = b->due;
        b->inHandler = true;
        // Armed before the handler runs, so that whatever the handler does to the timer, such as
        // switching it off or changing the interval, has the last word. A running timer has a
        // positive interval, since Apply stops it otherwise.
        b->StartFor(b->due + std::chrono::milliseconds(m_state.interval));
        if (OnTimer)
            RunEvent(OnTimer);
        // The handler may have unloaded the form and so destroyed the backend; `b` is only
        // compared until it proves to be the current one.
        if (m_backend.get() == b)
            b->inHandler = false;
    });
    m_backend->timer = timer;
    Apply(false);
}

void Timer::Destroy()
{
    if (m_backend && m_backend->timer) {
        m_backend->timer->stop();
        // Destroy may be called from this timer's own tick, where deleting the sender at once
        // would pull it from under the running signal.
        m_backend->timer->deleteLater();
    }
    m_backend.reset();
    m_state = m_design;
}

// Brings the QTimer in line with m_state; without a window there is none, and only m_state holds
// the change. `switchedOn` asks for a new countdown; otherwise a running one is left alone.
void Timer::Apply(bool switchedOn)
{
    Backend* b = m_backend.get();
    QTimer* timer = b ? b->timer.data() : nullptr;
    if (!timer)
        return;
    if (!m_state.enabled || m_state.interval <= 0) {
        timer->stop();
        return;
    }
    const auto interval = std::chrono::milliseconds(m_state.interval);
    // Counts from the due time of the tick being handled. If that was 1000 and the handler
    // switches off and on at 1030 with an interval of 50, the next tick stays at 1050 instead of
    // moving to 1080.
    if (switchedOn && b->inHandler)
        b->StartFor(b->handling + interval);
    else if (switchedOn || !timer->isActive())
        b->StartFor(Backend::Clock::now() + interval);
}

bool Timer::Enabled() { Touch(); return m_state.enabled; }
int Timer::Interval() { Touch(); return m_state.interval; }

void Timer::SetEnabled(bool on)
{
    Touch();
    // Compared before the state is overwritten: enabling a timer that is already on must not
    // restart its countdown.
    const bool switchedOn = on && !m_state.enabled;
    m_state.enabled = on;
    Apply(switchedOn);
}

void Timer::SetInterval(int ms)
{
    Touch();
    m_state.interval = ms;
    // Setting the interval restarts the countdown even if the value is the same; a disabled timer
    // stays stopped, as Apply checks that first.
    Apply(true);
}

// --- Menu -------------------------------------------------------------------

Menu::Menu(Form* parent, std::string name, std::string caption, Menu* parentMenu)
    : Control(parent, std::move(name), -1), m_caption(std::move(caption))
{
    // A menu without a parent menu is in the form's list of controls only. Items keep the order in
    // which they are constructed.
    if (parentMenu)
        parentMenu->m_items.push_back(this);
}

} // namespace forms
