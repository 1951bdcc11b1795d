// Design-time controls: images, labels, lines, buttons and menus, made on
// the form's window at each load.
#include "platform/core/live_window.h"
#include "platform/core/state.h"

namespace forms {

namespace detail {

// The form keeps a bare pointer, and the destructor does not take it out, so a control must live
// as long as its form can load or unload. Construction order is the order in which LoadNow calls
// Create.
Control::Control(Form* parent, std::string name, int index)
    : m_parent(parent), m_name(std::move(name)), m_index(index)
{
    m_parent->m_controls.push_back(this);
}

Control::~Control() = default;

} // namespace detail

namespace {
using detail::ToPx;

// Position and size are converted separately, so the right edge is the converted left plus the
// converted width.
backend::Rect ToRect(float left, float top, float width, float height)
{
    return backend::Rect { ToPx(left), ToPx(top), ToPx(width), ToPx(height) };
}
} // namespace

Image::Image(Form* parent, std::string name, Design design, int index)
    : Control(parent, std::move(name), index), m_design(std::move(design)) {}

const Picture& Image::PictureRef()
{
    Touch();
    return m_design.picture;
}

// An image without a picture adds nothing to the window.
void Image::Create(detail::LiveWindow& window)
{
    if (!m_design.picture.IsNull())
        window.Native().AddImage(detail::ToPixels(m_design.left, m_design.top), m_design.picture);
}

// Nothing to release: the image keeps no link to what Create added, and Form::Destroy drops the
// whole window soon after.
void Image::Destroy() {}

Label::Label(Form* parent, std::string name, Design design, int index)
    : Control(parent, std::move(name), index), m_design(std::move(design)) {}

std::string Label::Caption()
{
    Touch();
    return m_design.caption;
}

void Label::Create(detail::LiveWindow& window)
{
    // A label designed without a font gets a default Font.
    window.Native().AddLabel(ToRect(m_design.left, m_design.top, m_design.width, m_design.height), m_design.caption,
                             detail::SpecOf(m_design.font.value_or(Font {})));
}

void Label::Destroy() {}

LineControl::LineControl(Form* parent, std::string name, Design design, int index)
    : Control(parent, std::move(name), index), m_design(design) {}

void LineControl::Create(detail::LiveWindow& window)
{
    // The end points are converted to pixels, but the border width is passed on as it stands.
    window.Native().AddLine(detail::ToPixels(m_design.x1, m_design.y1), detail::ToPixels(m_design.x2, m_design.y2),
                            m_design.borderColor, m_design.borderWidth);
}

void LineControl::Destroy() {}

CommandButton::CommandButton(Form* parent, std::string name, Design design, int index)
    : Control(parent, std::move(name), index), m_design(std::move(design)) {}

void CommandButton::Create(detail::LiveWindow& window)
{
    window.Native().AddButton(ToRect(m_design.left, m_design.top, m_design.width, m_design.height), m_design.caption,
                              detail::SpecOf(Font {}), m_design.isDefault, [this] {
                                  // Click is looked up at each press, so a handler set after
                                  // loading works too. Calling an empty one would throw, and
                                  // RunEvent would end the program with error 51.
                                  if (Click)
                                      RunEvent(Click);
                              });
}

void CommandButton::Destroy() {}

// Items join their parent in construction order, which is the order PopupMenu lists them and
// matches the choice by.
Menu::Menu(Form* parent, std::string name, std::string caption, Menu* parentMenu)
    : Control(parent, std::move(name), -1), m_caption(std::move(caption))
{
    if (parentMenu)
        parentMenu->m_items.push_back(this);
}

} // namespace forms
