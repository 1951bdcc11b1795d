// Forms, picture boxes and their drawing on Qt widgets.
#include "platform/qt/backend.h"
#include "platform/qt/window_backend.h"

#include "common/numbers.h"

#include <QApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <QCursor>
#include <QIcon>
#include <QPixmap>

#include <algorithm>
#include <chrono>
#include <thread>
#include <cmath>

namespace forms {

Picture Picture::FromXpm(const char* const* xpm)
{
    Picture p;
    auto data = std::make_shared<Data>();
    data->image = QImage(xpm).convertToFormat(QImage::Format_ARGB32);
    p.m_data = std::move(data);
    return p;
}

int Picture::WidthPx() const { return m_data ? m_data->image.width() : 0; }
int Picture::HeightPx() const { return m_data ? m_data->image.height() : 0; }

std::uint32_t Picture::PixelAt(int x, int y) const
{
    const QRgb c = m_data->image.pixel(x, y);
    if (qAlpha(c) == 0)
        return 0xFF000000;
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

namespace {

using detail::Current;
using detail::Table;
using detail::ToQColor;
using detail::WindowBackend;

std::vector<Form*>& LoadedForms()
{
    static std::vector<Form*>* forms = new std::vector<Form*>;
    return *forms;
}

using detail::ToPixels;
using detail::ToPx;
using detail::ToTwips;
float Tpp() { return Current().twipsPerPixel; }

using Painter = detail::Surface::Painter;

} // namespace

// --- DrawingWindow ----------------------------------------------------------

win32::HWND DrawingWindow::hWnd() { return Window().Hwnd(); }
win32::HDC DrawingWindow::hDC() { return Window().Hdc(); }

float DrawingWindow::Left() { return ToTwips(Window().FrameGeometry().x()); }
float DrawingWindow::Top() { return ToTwips(Window().FrameGeometry().y()); }
float DrawingWindow::Width() { return ToTwips(Window().FrameGeometry().width()); }
float DrawingWindow::Height() { return ToTwips(Window().FrameGeometry().height()); }

void DrawingWindow::SetLeft(float v) { auto& w = Window(); w.Move(QPoint(ToPx(v), w.Position().y())); }
void DrawingWindow::SetTop(float v) { auto& w = Window(); w.Move(QPoint(w.Position().x(), ToPx(v))); }

void DrawingWindow::SetWidth(float v)
{
    auto& w = Window();
    const int frame = w.FrameGeometry().width() - w.Size().width();
    w.Resize(QSize(std::max(0, ToPx(v) - frame), w.Size().height()));
}

void DrawingWindow::SetHeight(float v)
{
    auto& w = Window();
    const int frame = w.FrameGeometry().height() - w.Size().height();
    w.Resize(QSize(w.Size().width(), std::max(0, ToPx(v) - frame)));
}

void DrawingWindow::Move(float left, float top)
{
    Window().Move(QPoint(ToPx(left), ToPx(top)));
}

bool DrawingWindow::Visible()
{
    auto& w = Window();
    return w.OwnerForm() ? w.Widget()->isVisible() : m_drawing.visible;
}

void DrawingWindow::SetVisible(bool visible)
{
    auto& w = Window();
    m_drawing.visible = visible;
    if (visible)
        w.Widget()->show();
    else
        w.HideWidget();
}

Colour DrawingWindow::BackColor() { EnsureLoaded(); return m_drawing.backColor; }

void DrawingWindow::SetBackColor(Colour colour)
{
    auto& w = Window();
    m_drawing.backColor = colour;
    w.Drawing().Clear(colour);
}

Colour DrawingWindow::ForeColor() { EnsureLoaded(); return m_drawing.foreColor; }
void DrawingWindow::SetForeColor(Colour colour) { EnsureLoaded(); m_drawing.foreColor = colour; }
Font& DrawingWindow::FontRef() { EnsureLoaded(); return m_drawing.font; }
bool DrawingWindow::AutoRedraw() { EnsureLoaded(); return m_drawing.autoRedraw; }
void DrawingWindow::SetAutoRedraw(bool on) { EnsureLoaded(); m_drawing.autoRedraw = on; }
float DrawingWindow::CurrentX() { EnsureLoaded(); return m_drawing.currentX; }
float DrawingWindow::CurrentY() { EnsureLoaded(); return m_drawing.currentY; }
void DrawingWindow::SetCurrentX(float v) { EnsureLoaded(); m_drawing.currentX = v; }
void DrawingWindow::SetCurrentY(float v) { EnsureLoaded(); m_drawing.currentY = v; }

void DrawingWindow::Cls()
{
    auto& w = Window();
    w.Drawing().Clear(m_drawing.backColor);
    m_drawing.currentX = 0;
    m_drawing.currentY = 0;
}

void DrawingWindow::Line(float x1, float y1, float x2, float y2, Colour colour)
{
    auto& w = Window();
    const QPoint a = ToPixels(x1, y1), b = ToPixels(x2, y2);
    Painter p(w.Drawing(), QRect(a, b).normalized().adjusted(-1, -1, 1, 1));
    if (a.x() == b.x() || a.y() == b.y()) {
        // Straight lines cover every pixel from end to end, both ends included.
        p.fillRect(QRect(a, b).normalized(), ToQColor(colour));
    } else {
        p.setPen(QPen(ToQColor(colour), 1));
        p.drawLine(a, b);
    }
    m_drawing.currentX = x2;
    m_drawing.currentY = y2;
}

void DrawingWindow::Print(const std::string& text)
{
    auto& w = Window();
    const QFont font = detail::ToQFont(m_drawing.font);
    const QFontMetrics metrics(font);
    // The text cell starts on the pixel that holds its top-left corner.
    const float tpp = Tpp();
    const QPoint at(static_cast<int>(std::floor(m_drawing.currentX / tpp)), static_cast<int>(std::floor(m_drawing.currentY / tpp)));
    {
        const QString shown = QString::fromStdString(text);
        const QPoint baseline(at.x(), at.y() + metrics.ascent());
        // Glyphs may overhang their cell, by less than a line height.
        const int overhang = metrics.height();
        const QRect reach = (metrics.boundingRect(shown).translated(baseline) |
                             QRect(at, QSize(metrics.horizontalAdvance(shown), metrics.height())))
                                .adjusted(-overhang, -overhang, overhang, overhang);
        Painter p(w.Drawing(), reach);
        p.setFont(font);
        p.setPen(ToQColor(m_drawing.foreColor));
        p.drawText(baseline, shown);
    }
    // The next Print starts on the following line, at the left edge.
    m_drawing.currentX = 0;
    m_drawing.currentY += ToTwips(metrics.height());
    if (auto& observer = detail::PrintObserver())
        observer(*this, text);
}

float DrawingWindow::TextWidth(const std::string& text)
{
    EnsureLoaded();
    const QFontMetrics metrics(detail::ToQFont(m_drawing.font));
    return ToTwips(metrics.horizontalAdvance(QString::fromStdString(text)));
}

void DrawingWindow::PaintPicture(const Picture& picture, float x, float y, std::uint32_t rasterOp)
{
    auto& w = Window();
    if (picture.IsNull())
        throw RuntimeError(481, "Invalid picture");
    // Wholly outside the drawing or its clip (as the lane's unused slots are): nothing to draw.
    const QRect target(ToPixels(x, y), QSize(picture.WidthPx(), picture.HeightPx()));
    if (!w.Drawing().Reaches(target))
        return;
    Painter p(w.Drawing(), target);
    if (rasterOp == win32::SRCCOPY)
        p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(ToPixels(x, y), picture.data()->image);
}

// --- Form -------------------------------------------------------------------

Form::Form(FormDesign design) : m_design(std::move(design))
{
    m_designDrawing.backColor = m_design.backColor;
    m_designDrawing.visible = m_design.visible;
    m_drawing = m_designDrawing;
    m_caption = m_design.caption;
}

Form::~Form() = default;

void Form::EnsureLoaded()
{
    if (!m_window)
        LoadNow();
}

detail::WindowBackend& Form::Window()
{
    EnsureLoaded();
    return *m_window;
}

void Form::LoadNow()
{
    Qt::WindowFlags flags;
    if (m_design.borderStyle == 0 && !m_design.showInTaskbar) {
        // No manager's window at all: placed exactly, never framed, listed
        // or left behind on another workspace (see x11_desktop.cpp).
        flags = Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint;
    } else if (m_design.borderStyle == 0) {
        flags = Qt::Window | Qt::FramelessWindowHint;
    } else if (m_design.borderStyle == 3) {
        flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    } else {
        flags = m_design.showInTaskbar ? Qt::Window : Qt::Tool;
    }
    m_window = std::make_unique<detail::WindowBackend>(*this, this, nullptr, flags);
    auto& w = *m_window;
    auto* widget = w.Widget();
    widget->setWindowTitle(QString::fromStdString(m_caption));
    if (!m_design.icon.IsNull())
        widget->setWindowIcon(QIcon(QPixmap::fromImage(m_design.icon.data()->image)));
    if (m_design.mouseIcon)
        widget->setCursor(QCursor(QPixmap::fromImage(m_design.mouseIcon->picture.data()->image),
                                  m_design.mouseIcon->hotX, m_design.mouseIcon->hotY));

    const QSize size(ToPx(m_design.width), ToPx(m_design.height));
    if (m_design.borderStyle == 3)
        widget->setFixedSize(size);
    w.Resize(size);
    QPoint at(ToPx(m_design.left), ToPx(m_design.top));
    if (m_design.startUpPosition == 2) {
        // The frame is what is centred. Once the manager has told its size the
        // window exists, and a move places its client area.
        const QMargins frame = m_design.borderStyle != 0 ? detail::x11::FrameExtents(*widget) : QMargins();
        const QSize outer = size.grownBy(frame);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        at = screen.center() - QPoint(outer.width() / 2, outer.height() / 2) + QPoint(frame.left(), frame.top());
    }
    w.Move(at);

    LoadedForms().push_back(this);
    for (detail::Control* c : m_controls)
        c->Create(w);
    Load();
}

void Form::Destroy()
{
    for (detail::Control* c : m_controls)
        c->Destroy();
    m_runtimeControls.clear();
    m_window.reset();
    auto& list = LoadedForms();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    m_drawing = m_designDrawing;
    m_caption = m_design.caption;
    m_tag.clear();
}

std::string Form::Caption() { EnsureLoaded(); return m_caption; }

void Form::SetCaption(const std::string& caption)
{
    auto& w = Window();
    m_caption = caption;
    w.Widget()->setWindowTitle(QString::fromStdString(caption));
}

std::string Form::Tag() { EnsureLoaded(); return m_tag; }
void Form::SetTag(const std::string& tag) { EnsureLoaded(); m_tag = tag; }

namespace {

// Some managers place a window by its client area whatever it asks, or frame
// it only once it is shown: see where the frame landed and move it by what it
// is off. Every request moves the result by as much, whichever way the
// manager reads it. `window` says what the form's window is now (null once
// it went), since a close request may unload the form meanwhile.
void CentreFrame(const std::function<WindowBackend*()>& window)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    for (int round = 0; round < 3 && window() && window()->Widget(); ++round) {
        QWidget* widget = window()->Widget();
        std::optional<QRect> frame;
        // A slow manager may take a moment to frame it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (!(frame = detail::x11::VisibleFrame(*widget)) && std::chrono::steady_clock::now() < deadline) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            if (!window() || window()->Widget() != widget)
                return;
        }
        if (!frame)
            return; // no manager frames it: it is where it was put
        const QPoint off = (screen.topLeft() * 2 + QPoint(screen.width(), screen.height())) -
                           (frame->topLeft() * 2 + QPoint(frame->width(), frame->height()));
        if (std::abs(off.x()) <= 2 && std::abs(off.y()) <= 2)
            return;
        window()->Move(window()->Position() + off / 2);
        detail::x11::Sync();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

} // namespace

void Form::Show(bool modal)
{
    auto& w = Window();
    m_drawing.visible = true;
    if (!modal) {
        w.Widget()->show();
        return;
    }
    QPointer<detail::SurfaceWidget> widget = w.Widget();
    widget->setWindowModality(Qt::ApplicationModal);
    widget->show();
    if (m_design.startUpPosition == 2 && m_design.borderStyle != 0 && detail::x11::ManagerRuns())
        CentreFrame([this] { return m_window.get(); });
    if (!widget)
        return;
    widget->raise();
    widget->activateWindow();
    QEventLoop loop;
    w.SetModalLoop(&loop);
    loop.exec();
    if (m_window && m_window->ModalLoop() == &loop)
        m_window->SetModalLoop(nullptr);
}

void Form::Hide()
{
    auto& w = Window();
    m_drawing.visible = false;
    w.HideWidget();
    if (w.ModalLoop())
        w.ModalLoop()->quit();
}

PictureBox& Form::AddPictureBox(const std::string& name)
{
    EnsureLoaded();
    if (FindPictureBox(name))
        throw RuntimeError(727, "There is already a control with the name '" + name + "'");
    m_runtimeControls.push_back(std::make_unique<PictureBox>(*this, name));
    return *m_runtimeControls.back();
}

PictureBox* Form::FindPictureBox(const std::string& name)
{
    EnsureLoaded();
    for (auto& c : m_runtimeControls)
        if (c->Name() == name)
            return c.get();
    return nullptr;
}

int Form::PictureBoxCount()
{
    EnsureLoaded();
    return static_cast<int>(m_runtimeControls.size());
}

void Form::PopupMenu(Menu& menu)
{
    EnsureLoaded();
    menu.Touch();
    QMenu popup;
    std::vector<std::pair<QAction*, Menu*>> actions;
    for (Menu* item : menu.Items()) {
        if (item->Caption() == "-")
            popup.addSeparator();
        else
            actions.emplace_back(popup.addAction(QString::fromStdString(item->Caption())), item);
    }
    QAction* chosen = popup.exec(QCursor::pos());
    for (auto& [action, item] : actions)
        if (action == chosen && item->Click)
            item->Click();
}

// --- PictureBox ---------------------------------------------------------------

PictureBox::PictureBox(Form& parent, std::string name) : m_parent(parent), m_name(std::move(name))
{
    m_designDrawing.backColor = 0x00F0F0F0;
    m_drawing = m_designDrawing;
    auto& parentWindow = parent.Window();
    m_window = std::make_unique<detail::WindowBackend>(*this, nullptr, parentWindow.Widget(), Qt::Widget);
    // A new control sits at its container's top-left corner.
    m_window->Move(QPoint(0, 0));
    m_window->Resize(QSize(ToPx(1215), ToPx(1215)));
    m_window->Widget()->show();
    parentWindow.ApplyShape(); // a form with controls keeps its whole window
}

PictureBox::~PictureBox() = default;

void PictureBox::EnsureLoaded() { m_parent.EnsureLoaded(); }
detail::WindowBackend& PictureBox::Window() { return *m_window; }

void PictureBox::SetAppearance(int v) { m_appearance = v; m_window->Widget()->update(); }
void PictureBox::SetBorderStyle(int v) { m_borderStyle = v; m_window->Widget()->update(); }

void PictureBox::SetContainer(Form& form)
{
    if (&form != &m_parent)
        throw RuntimeError(5, "A picture box cannot move to another form");
}

// --- Screen ---------------------------------------------------------------------

namespace Screen {
float Width() { return ToTwips(QGuiApplication::primaryScreen()->geometry().width()); }
float Height() { return ToTwips(QGuiApplication::primaryScreen()->geometry().height()); }
float TwipsPerPixelX() { return Tpp(); }
float TwipsPerPixelY() { return Tpp(); }
} // namespace Screen

// --- Global ---------------------------------------------------------------------

std::vector<Form*> Forms() { return LoadedForms(); }

void Unload(Form& form, UnloadMode mode)
{
    if (!form.IsLoaded() || form.m_unloading)
        return;
    form.m_unloading = true;
    int cancel = 0;
    form.QueryUnload(cancel, mode);
    if (cancel != 0 || !form.IsLoaded()) {
        form.m_unloading = false;
        return;
    }
    form.Destroy();
    form.m_unloading = false;
}

namespace {

// A shown top-level window with something to show that the server has not
// exposed to us yet: its first paint is still to come.
bool AwaitingFirstPaint(const WindowBackend& w)
{
    const QWidget* widget = w.Widget();
    if (!widget || !widget->isWindow() || !widget->isVisible() || !w.ShapeShowsAnything())
        return false;
    const QWindow* window = widget->windowHandle();
    return !window || !window->isExposed();
}

bool AnyAwaitingFirstPaint()
{
    for (const auto& [h, w] : Table().Windows())
        if (AwaitingFirstPaint(*w))
            return true;
    return false;
}

void ProcessRound()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    detail::x11::Sync();
}

} // namespace

void DoEvents()
{
    // The first round maps and moves windows; the server answers with expose
    // events, and the next round paints them. Those events reach the toolkit
    // through its reader thread, so a window just shown may need a moment
    // more: wait for it, a little, rather than leave it unpainted while the
    // caller blocks. The last round trip makes sure the server has the pixels.
    ProcessRound();
    ProcessRound();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(250);
    bool waited = false;
    while (AnyAwaitingFirstPaint() && std::chrono::steady_clock::now() < deadline) {
        waited = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    if (waited)
        ProcessRound();
    ProcessRound();
}

} // namespace forms
