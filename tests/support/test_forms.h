// Small forms for tests of the forms layer and the library.
#pragma once

#include "platform/forms.h"

#include <cstdint>
#include <string>
#include <vector>

namespace xtest {

// A length in forms pixels, in the twips the layer works in at this density.
inline std::int32_t TwipsX(int px) { return px * static_cast<std::int32_t>(forms::Screen::TwipsPerPixelX()); }
inline std::int32_t TwipsY(int px) { return px * static_cast<std::int32_t>(forms::Screen::TwipsPerPixelY()); }

// A borderless form, one class (so one instance) per N, that records its events.
template <int N>
class TestForm : public forms::Form {
public:
    TestForm()
        : forms::Form({ .name = "TestForm" + std::to_string(N), .caption = "Test " + std::to_string(N),
                        .borderStyle = 0, .showInTaskbar = false, .startUpPosition = 0, .left = 0, .top = 0,
                        .width = 1500, .height = 1500, .visible = false })
    {
    }

    void Load() override { ++loads; }
    void QueryUnload(int& cancel, forms::UnloadMode mode) override
    {
        unloadModes.push_back(mode);
        if (onQueryUnload)
            onQueryUnload();
        cancel = cancelUnload ? 1 : 0;
    }
    void MouseDown(int button, int shift, float x, float y) override
    {
        presses.push_back({ button, shift, x, y });
        if (onMouseDown)
            onMouseDown(button);
    }

    void ScreenChanged() override
    {
        ++screenChanges;
        if (onScreenChanged)
            onScreenChanged();
    }

    struct Press {
        int button, shift;
        float x, y;
    };
    int loads { 0 };
    int screenChanges { 0 };
    bool cancelUnload { false };
    std::vector<forms::UnloadMode> unloadModes;
    std::vector<Press> presses;
    std::function<void()> onQueryUnload;
    std::function<void(int)> onMouseDown;
    std::function<void()> onScreenChanged;
};

} // namespace xtest
