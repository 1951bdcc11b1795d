// The live window of a form or picture box on Qt: geometry with and without
// the native-extent cut, showing and hiding, the modal loop, the shape, the
// controls and the move loop, each as the widget calls that make it.
#include "platform/qt/widget_window.h"

#include "platform/core/native_extent.h"
#include "platform/qt/centre_frame.h"
#include "platform/qt/come_back.h"
#include "platform/qt/convert.h"
#include "platform/qt/fonts.h"
#include "platform/qt/move_loop.h"
#include "platform/qt/pictures.h"
#include "platform/qt/region.h"
#include "platform/qt/x11.h"
#include "platform/qt/x11_util.h"

#include <QCursor>
#include <QEventLoop>
#include <QPainter>
#include <QPushButton>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace forms::backend {

namespace {

std::vector<WidgetWindow*>& LiveList()
{
    // Never destroyed: windows may still go while the process ends.
    static auto* list = new std::vector<WidgetWindow*>;
    return *list;
}

// A compositor that draws a window just mapped only at its output's next
// repaint repaints for a pixel of another window of ours on its screen.
void RepaintShownBeside(const WidgetWindow& mapped)
{
    for (WidgetWindow* w : LiveList())
        if (w != &mapped && w->CutByAlpha() && w->Widget() && w->Widget()->isVisible())
            w->Widget()->update(0, 0, 1, 1);
}

} // namespace

WidgetWindow::WidgetWindow(WindowEvents& events, QWidget* parent, Qt::WindowFlags flags, Colour backColor)
    : m_events(events),
      m_isForm(parent == nullptr),
      // A frame is the manager's: a framed window keeps the bounding shape.
      m_alphaCut(m_isForm && (flags & Qt::FramelessWindowHint) && x11::CutsByAlpha()),
      m_widget(new SurfaceWidget(*this, parent, flags, m_alphaCut)),
      m_surface(*m_widget, backColor)
{
    LiveList().push_back(this);
    DropConfigureEchoes();
}

WidgetWindow::~WidgetWindow()
{
    auto& live = LiveList();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    if (m_modalLoop)
        m_modalLoop->quit();
    if (m_widget) {
        m_widget->Detach();
        HideWidget();
        // Later: the widget may be in the middle of one of its own events.
        m_widget->deleteLater();
    }
}

const std::vector<WidgetWindow*>& WidgetWindow::Live() { return LiveList(); }

// --- Geometry -------------------------------------------------------------------

QPoint WidgetWindow::Position() const
{
    return m_widget->pos() - NativeOffset();
}

QSize WidgetWindow::ClientQSize() const
{
    return m_cut ? m_size : m_widget->size();
}

QRect WidgetWindow::FrameQRect() const
{
    if (m_cut)
        return QRect(Position(), m_size); // borderless
    return m_isForm ? m_widget->frameGeometry() : m_widget->geometry();
}

void WidgetWindow::MoveTo(QPoint at)
{
    m_widget->move(at + NativeOffset());
}

void WidgetWindow::ResizeClient(QSize size)
{
    if (m_cut)
        m_size = size;
    else
        m_widget->resize(size);
    if (m_shape)
        ApplyShape(); // the part the shape covers may have changed
    m_surface.Resize(size);
}

void WidgetWindow::WidgetResized()
{
    if (!m_cut)
        m_surface.Resize(m_widget->size());
}

std::uint32_t WidgetWindow::NativeId() const
{
    // A picture box has no window of its own on the server: its form's holds it.
    return m_widget ? x11::NativeId(*m_widget->window()) : 0;
}

// A form's place as the layer sees it is on the game's monitor, from its corner.
Rect WidgetWindow::Frame() const
{
    if (!m_isForm)
        return FromQRect(FrameQRect());
    // The monitor first: reading it afresh may move the forms with it.
    x11::Screen();
    const QRect frame = FrameQRect();
    return FromQRect(QRect(x11::FromToolkit(*m_widget, frame.topLeft()), frame.size()));
}

Size WidgetWindow::ClientSize() const { return FromQSize(ClientQSize()); }

void WidgetWindow::Move(Point frame)
{
    MoveTo(m_isForm ? x11::ToToolkit(*m_widget, ToQPoint(frame)) : ToQPoint(frame));
}

void WidgetWindow::Resize(Size frame)
{
    // The client area is what the frame leaves of the new size.
    const QRect outer = FrameQRect();
    const QSize client = ClientQSize();
    ResizeClient(QSize(std::max(0, frame.width - (outer.width() - client.width())),
                       std::max(0, frame.height - (outer.height() - client.height()))));
}

void WidgetWindow::Place(const Placement& placement)
{
    if (!m_widget)
        return;
    if (placement.position)
        Move(*placement.position);
    if (placement.size)
        Resize(*placement.size);
    if (placement.hide)
        HideWidget();
    if (placement.show)
        ShowWidget();
    // The toolkit raises a shown window among ours as it is; only the topmost
    // band asks for more.
    if (placement.stacking == Placement::Stacking::Topmost && m_widget->isWindow())
        x11::KeepAbove(*m_widget);
}

// --- Showing --------------------------------------------------------------------

bool WidgetWindow::IsShown() const { return m_showWhenSeen || (m_widget && m_widget->isVisible()); }

ScreenSight WidgetWindow::OnScreen()
{
    const QWidget* widget = m_widget;
    if (!widget || !widget->isWindow() || !widget->isVisible() || !ShapeShowsAnything())
        return ScreenSight::Shows;
    // Exposed: the server has mapped it, and the next round paints it.
    const QWindow* window = widget->windowHandle();
    return window && window->isExposed() ? ScreenSight::Shows : ScreenSight::NotYet;
}

void WidgetWindow::Show(bool activate)
{
    (void)activate; // a shown window with a caption takes the keyboard from its manager
    ShowWidget();
}

void WidgetWindow::ShowWidget()
{
    if (!m_widget)
        return;
    // A window cut down to nothing (an empty lane) is shown to the server
    // once its shape shows something: its first show would cost the toolkit
    // a native window, a backing store and a paint before anything else of
    // the game can show, for nothing to see or click.
    if (m_cut && !ShapeShowsAnything() && !m_widget->isVisible()) {
        m_showWhenSeen = true;
        return;
    }
    const bool late = std::exchange(m_showWhenSeen, false);
    const bool mapped = !m_widget->isVisible();
    x11::BeforeShow(*m_widget);
    x11::PrepareDialog(*m_widget, false);
    m_widget->show();
    x11::PrepareDialog(*m_widget, true);
    FollowMinimiseRule();
    if (late)
        x11::ShownLate(*m_widget);
    if (mapped && m_alphaCut && x11::RepaintsShownOnMap())
        RepaintShownBeside(*this);
}

void WidgetWindow::FollowMinimiseRule()
{
    if (!m_isForm || !m_widget)
        return;
    const std::weak_ptr<bool> alive = m_alive;
    backend::FollowMinimiseRule(*m_widget, [this, alive]() -> std::optional<core::WindowFacts> {
        if (alive.expired())
            return std::nullopt;
        return core::WindowFacts { m_kind, m_inTaskbar, m_modalLoop != nullptr };
    });
}

void WidgetWindow::Hide() { HideWidget(); }

void WidgetWindow::HideWidget()
{
    m_showWhenSeen = false;
    if (!m_widget)
        return;
    x11::WindowGoing(*m_widget);
    m_widget->hide();
}

void WidgetWindow::RunModal()
{
    QPointer<SurfaceWidget> widget = m_widget;
    if (!widget)
        return;
    const std::weak_ptr<bool> alive = m_alive;
    widget->setWindowModality(Qt::ApplicationModal);
    x11::PrepareDialog(*widget, false);
    widget->show();
    x11::PrepareDialog(*widget, true);
    FollowMinimiseRule();
    if (m_centredFrame && x11::ManagerRuns())
        CentreFrame([this, alive]() -> WidgetWindow* { return alive.expired() ? nullptr : this; });
    if (alive.expired() || !widget)
        return;
    widget->raise();
    widget->activateWindow();
    QEventLoop loop;
    m_modalLoop = &loop;
    loop.exec();
    if (!alive.expired() && m_modalLoop == &loop)
        m_modalLoop = nullptr;
}

void WidgetWindow::EndModal()
{
    if (m_modalLoop)
        m_modalLoop->quit();
}

void WidgetWindow::SetTitle(const std::string& title)
{
    if (m_widget)
        m_widget->setWindowTitle(QString::fromStdString(title));
}

// --- The shape ------------------------------------------------------------------

void WidgetWindow::SetShape(const Region* shape)
{
    if (shape)
        m_shape = shape->region; // the layer's table keeps the original
    else
        m_shape.reset();
    ApplyShape();
    if (m_widget)
        m_widget->update();
}

bool WidgetWindow::MayCut() const
{
    return core::MayCutToShape(m_isForm && m_widget->isWindow(), !(m_widget->windowFlags() & Qt::FramelessWindowHint),
                               m_widget->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly) != nullptr);
}

bool WidgetWindow::ShapeShowsAnything() const
{
    return !m_shape || !m_widget || !m_shape->intersected(QRect(QPoint(), ClientQSize())).isEmpty();
}

void WidgetWindow::ApplyShape()
{
    if (!m_widget)
        return;
    const QPoint at = Position();
    const QSize size = ClientQSize();
    m_cut.reset();
    if (m_shape && MayCut()) {
        const QRect box = m_shape->intersected(QRect(QPoint(), size)).boundingRect();
        if (const std::optional<Rect> cut = core::NativeExtent(FromQSize(size), FromQRect(box)))
            m_cut = ToQRect(*cut);
    }
    m_size = size;
    const QRect native = m_cut.value_or(QRect(QPoint(), size));
    if (m_widget->size() != native.size())
        m_widget->resize(native.size());
    if (m_widget->pos() != at + native.topLeft())
        m_widget->move(at + native.topLeft());
    const std::optional<QRegion> shape = NativeShape(native);
    if (m_alphaCut)
        x11::SetInputShape(*m_widget, shape ? &*shape : nullptr);
    if (!m_alphaCut || x11::CutsByShape()) {
        if (shape)
            m_widget->setMask(*shape);
        else
            m_widget->clearMask();
    }
    if (m_showWhenSeen && ShapeShowsAnything())
        ShowWidget();
}

std::optional<QRegion> WidgetWindow::NativeShape(const QRect& native) const
{
    if (!m_shape)
        return std::nullopt;
    if (!ShapeShowsAnything())
        // An empty mask means "no mask" to the toolkit; a window with an empty
        // shape must show nothing and take no clicks instead.
        return QRegion(-1, -1, 1, 1);
    return m_shape->translated(-native.topLeft());
}

void WidgetWindow::NativeWindowMade()
{
    if (m_alphaCut)
        ApplyShape(); // the toolkit keeps a mask for a new window, not an input shape
}

// --- Drawing and controls -------------------------------------------------------

void WidgetWindow::SetBorder(bool on)
{
    if (!m_widget)
        return;
    m_widget->Overlay().SetBorder(on);
    m_widget->update();
}

void WidgetWindow::AddImage(Point at, const Picture& picture)
{
    if (!m_widget)
        return;
    m_widget->Overlay().AddImage(at, ImageOf(picture));
    m_widget->update();
}

void WidgetWindow::AddLine(Point from, Point to, Colour colour, int width)
{
    if (!m_widget)
        return;
    m_widget->Overlay().AddLine(from, to, colour, width);
    m_widget->update();
}

void WidgetWindow::AddLabel(const Rect& where, const std::string& text, const FontSpec& font)
{
    if (!m_widget)
        return;
    // Drawn once in forms pixels, as a label of the toolkit lays it out (from
    // the top-left corner, no wrapping), and shown enlarged with the rest:
    // a label drawn by the toolkit would have the screen's finer pixels.
    QImage image(std::max(1, where.width), std::max(1, where.height), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setFont(ToQFont(font));
        p.setPen(Qt::black);
        p.drawText(QRect(QPoint(), image.size()), Qt::AlignLeft | Qt::AlignTop, QString::fromStdString(text));
    }
    m_widget->Overlay().AddLabel(where, std::move(image));
    m_widget->update();
}

void WidgetWindow::AddButton(const Rect& where, const std::string& caption, const FontSpec& font, bool isDefault,
                             std::function<void()> click)
{
    if (!m_widget)
        return;
    auto* button = new QPushButton(QString::fromStdString(caption), m_widget);
    button->setGeometry(ToQRect(where));
    button->setFont(ToQFont(font));
    if (isDefault) {
        button->setDefault(true);
        m_widget->SetDefaultButton(button);
    }
    QObject::connect(button, &QPushButton::clicked, button, [click = std::move(click)] {
        if (click)
            click();
    });
    button->show();
    if (m_shape)
        ApplyShape(); // a window with controls keeps its whole size
}

// --- The move loop --------------------------------------------------------------

void WidgetWindow::FollowPointer(bool fullWindow)
{
    (void)fullWindow; // the window itself always moves: the toolkit draws no outline
    if (!m_widget || !m_widget->isWindow())
        return;
    // Where the pointer holds the window: from the press, as the pointer may
    // be elsewhere by now.
    MoveLoop loop(*m_widget, m_widget->PressOffset().value_or(QCursor::pos() - m_widget->pos()));
    loop.Run();
}

} // namespace forms::backend
