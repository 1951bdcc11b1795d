// Live windows: the widget, its backing image, its region and its controls.
#include "platform/qt/backend.h"

#include "common/numbers.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace forms::detail {

Handles& Table()
{
    static Handles* table = new Handles;
    return *table;
}

Settings& Current()
{
    static Settings settings;
    return settings;
}

WindowBackend* Handles::Window(win32::HWND h) const
{
    auto it = windows.find(h);
    return it == windows.end() ? nullptr : it->second;
}

WindowBackend* Handles::Dc(win32::HDC h) const
{
    auto it = dcs.find(h);
    return it == dcs.end() ? nullptr : it->second;
}

Handles::Region* Handles::FindRegion(win32::HRGN h)
{
    auto it = regions.find(h);
    return it == regions.end() ? nullptr : &it->second;
}

void Handles::FreeWindowRegion(WindowBackend& window)
{
    if (window.windowRegion != 0)
        regions.erase(window.windowRegion);
    window.windowRegion = 0;
}

QColor ToQColor(Colour c)
{
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

QFont ToQFont(const Font& font)
{
    QFont f(QString::fromStdString(font.Name));
    // Points at the forms layer's own density: 1440 / twips per pixel dots per inch.
    const double dpi = 1440.0 / Current().twipsPerPixel;
    f.setPixelSize(std::max(1, numbers::CInt(font.Size * dpi / 72.0)));
    f.setBold(font.Bold);
    // Crisp pixels, as the small bitmap-era fonts this layout was made for.
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

SurfaceWidget::SurfaceWidget(WindowBackend* b, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), backend(b)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
}

void SurfaceWidget::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    if (!backend) {
        p.fillRect(rect(), Qt::black);
        return;
    }
    // Only what the window shows: a screen-wide lane window holds a few cars,
    // and painting all of it would fill a second screen-sized buffer.
    QRegion visible = event->region();
    if (backend->windowRegion != 0)
        visible &= Table().regions.at(backend->windowRegion).region;
    if (visible.isEmpty())
        return;
    p.setClipRegion(visible);
    if (backend->image.isNull())
        p.fillRect(rect(), ToQColor(backend->cleanColour));
    else
        p.drawImage(QPoint(0, 0), backend->image);
    for (const GraphicImage& img : backend->images)
        p.drawImage(img.at, img.image);
    for (const GraphicLine& line : backend->lines) {
        QPen pen(line.colour);
        pen.setWidth(line.width);
        pen.setCapStyle(Qt::FlatCap);
        p.setPen(pen);
        p.drawLine(line.from, line.to);
    }
    if (!backend->form) {
        auto* box = static_cast<PictureBox*>(&backend->owner);
        if (box->BorderStyle() == 1) {
            p.setPen(QColor(0x80, 0x80, 0x80));
            p.drawRect(rect().adjusted(0, 0, -1, -1));
        }
    }
}

void SurfaceWidget::mousePressEvent(QMouseEvent* event)
{
    if (!backend || !backend->form)
        return QWidget::mousePressEvent(event);
    backend->pressOffset = event->position().toPoint();
    int button = 0;
    switch (event->button()) {
    case Qt::LeftButton: button = vbLeftButton; break;
    case Qt::RightButton: button = vbRightButton; break;
    case Qt::MiddleButton: button = vbMiddleButton; break;
    default: return;
    }
    int shift = 0;
    if (event->modifiers() & Qt::ShiftModifier) shift |= 1;
    if (event->modifiers() & Qt::ControlModifier) shift |= 2;
    if (event->modifiers() & Qt::AltModifier) shift |= 4;
    const float tpp = Current().twipsPerPixel;
    const float x = static_cast<float>(event->position().x()) * tpp;
    const float y = static_cast<float>(event->position().y()) * tpp;
    Form* form = backend->form;
    RunEvent([&] { form->MouseDown(button, shift, x, y); });
}

void SurfaceWidget::closeEvent(QCloseEvent* event)
{
    // The form decides in QueryUnload; the window goes only through Unload.
    event->ignore();
    if (backend && backend->form)
        RequestUnload(*backend->form, UnloadMode::FormControlMenu);
}

void SurfaceWidget::keyPressEvent(QKeyEvent* event)
{
    if (backend && backend->defaultButton && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        backend->defaultButton->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SurfaceWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (backend)
        backend->ResizeImage();
}

WindowBackend::WindowBackend(DrawingWindow& o, Form* f, QWidget* parentWidget, Qt::WindowFlags flags)
    : owner(o), form(f), cleanColour(o.m_drawing.backColor)
{
    widget = new SurfaceWidget(this, parentWidget, flags);
    Handles& t = Table();
    hwnd = t.NewHandle();
    hdc = t.NewHandle();
    t.windows[hwnd] = this;
    t.dcs[hdc] = this;
    brush = t.stockBrush;
}

WindowBackend::~WindowBackend()
{
    Handles& t = Table();
    t.FreeWindowRegion(*this);
    t.windows.erase(hwnd);
    t.dcs.erase(hdc);
    if (modalLoop)
        modalLoop->quit();
    if (widget) {
        widget->backend = nullptr;
        widget->hide();
        // Later: the widget may be in the middle of one of its own events.
        widget->deleteLater();
    }
}

void WindowBackend::ResizeImage()
{
    const qreal dpr = widget->devicePixelRatioF();
    const QSize size = (widget->size() * dpr).expandedTo(QSize(1, 1));
    if (imageSize == size && imageRatio == dpr)
        return;
    imageSize = size;
    imageRatio = dpr;
    if (image.isNull())
        return; // still only a colour
    QImage next(size, QImage::Format_RGB32);
    next.setDevicePixelRatio(dpr);
    next.fill(ToQColor(owner.m_drawing.backColor));
    QPainter p(&next);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPoint(0, 0), image);
    p.end();
    image = std::move(next);
}

void WindowBackend::ClearImage(Colour colour)
{
    // Clearing costs a pass over a possibly screen-sized image: none when it is
    // only a colour, or already clear in this one.
    if (!image.isNull() && !(clean && cleanColour == colour))
        image.fill(ToQColor(colour));
    clean = true;
    cleanColour = colour;
    if (widget)
        widget->update();
}

QImage& WindowBackend::DrawOn()
{
    if (image.isNull()) {
        image = QImage(imageSize, QImage::Format_RGB32);
        image.setDevicePixelRatio(imageRatio);
        image.fill(ToQColor(cleanColour));
    }
    clean = false;
    return image;
}

void WindowBackend::ApplyMask()
{
    if (!widget)
        return;
    if (windowRegion == 0) {
        widget->clearMask();
        return;
    }
    const QRegion& region = Table().regions.at(windowRegion).region;
    if (region.intersected(QRect(QPoint(0, 0), widget->size())).isEmpty()) {
        // An empty mask means "no mask" to the toolkit; a window with an empty
        // region must show nothing and take no clicks instead.
        widget->setMask(QRegion(-1, -1, 1, 1));
    } else {
        widget->setMask(region);
    }
}

int ToPx(float twips) { return numbers::CInt(static_cast<double>(twips) / Current().twipsPerPixel); }
float ToTwips(int px) { return static_cast<float>(px) * Current().twipsPerPixel; }
QPoint ToPixels(float x, float y) { return QPoint(ToPx(x), ToPx(y)); }

} // namespace forms::detail
