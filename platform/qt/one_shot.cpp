// The one-shot timer on Qt: a precise single-shot QTimer. It is handed to
// the toolkit to delete, as the timer may be destroyed from inside its own
// timeout.
#include "platform/backend.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace forms::backend {

namespace {

class QtOneShot final : public OneShot {
public:
    explicit QtOneShot(std::function<void()> fire) : m_timer(new QTimer)
    {
        m_timer->setTimerType(Qt::PreciseTimer);
        m_timer->setSingleShot(true);
        QObject::connect(m_timer.data(), &QTimer::timeout, m_timer.data(), std::move(fire));
    }
    ~QtOneShot() override
    {
        if (m_timer) {
            m_timer->stop();
            m_timer->disconnect();
            m_timer->deleteLater();
        }
    }
    QtOneShot(const QtOneShot&) = delete;
    QtOneShot& operator=(const QtOneShot&) = delete;

    void Start(std::chrono::milliseconds wait) override
    {
        if (m_timer)
            m_timer->start(static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, wait.count())));
    }
    void Stop() override
    {
        if (m_timer)
            m_timer->stop();
    }

private:
    QPointer<QTimer> m_timer;
};

} // namespace

std::unique_ptr<OneShot> CreateOneShot(std::function<void()> fire) { return std::make_unique<QtOneShot>(std::move(fire)); }

} // namespace forms::backend
