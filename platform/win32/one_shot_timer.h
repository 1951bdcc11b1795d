// A one-shot timer on the system's repeating ones: SetTimer on the message
// window under an id of its own (ids are never reused), killed when it fires
// unless its callback set it again. The system never waits less than
// USER_TIMER_MINIMUM.
#pragma once

#include "platform/win32/windows_api.h"

#include <functional>

namespace forms::backend {

class OneShotTimer final : public backend::OneShot {
public:
    explicit OneShotTimer(std::function<void()> fire);
    ~OneShotTimer() override;
    OneShotTimer(const OneShotTimer&) = delete;
    OneShotTimer& operator=(const OneShotTimer&) = delete;

    void Start(std::chrono::milliseconds wait) override;
    void Stop() override;

    // The message window's WM_TIMER with this id.
    static void Fired(::UINT_PTR id);

private:
    ::UINT_PTR m_id;
    std::function<void()> m_fire;
};

} // namespace forms::backend
