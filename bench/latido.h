#pragma once
// How the benchmarks time the UI thread: the processor time a thread has used, and the heartbeat that finds the
// thread's longest stall while work runs on it.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <ctime>

namespace bench {

// CPU time of the calling thread, in milliseconds: what it spent working, not waiting.
inline double cpuDelHiloMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

// The UI thread's heartbeat: a 10 ms timer, running from construction to peor(), whose worst lateness is the longest
// stall. On a loaded machine the lateness also counts the time the thread waited for a processor: peorCpuMs() leaves
// that out (of each beat's lateness, at most the processor time the thread used since the beat before), which is what
// the measured work itself held the thread.
class Latido {
public:
    static constexpr int kPeriodoMs = 10;

    Latido() {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(kPeriodoMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { marcar(); });
        m_reloj.start();
        m_cpuAnterior = cpuDelHiloMs();
        m_timer.start();
    }
    Latido(const Latido&) = delete;
    Latido& operator=(const Latido&) = delete;

    // Stops the heartbeat; the time since the last beat counts as one more beat's lateness.
    qint64 peor() {
        if (m_timer.isActive()) {
            marcar();
            m_timer.stop();
        }
        return m_peor;
    }
    double peorCpuMs() const { return m_peorCpu; }

private:
    void marcar() {
        const qint64 ahora = m_reloj.elapsed();
        const double cpu = cpuDelHiloMs();
        const qint64 tarde = ahora - m_anterior - kPeriodoMs;
        m_peor = std::max(m_peor, tarde);
        m_peorCpu = std::max(m_peorCpu, std::min(double(tarde), cpu - m_cpuAnterior));
        m_anterior = ahora;
        m_cpuAnterior = cpu;
    }

    QElapsedTimer m_reloj;
    QTimer m_timer;
    qint64 m_anterior = 0;
    qint64 m_peor = 0;
    double m_cpuAnterior = 0;
    double m_peorCpu = 0;
};

}  // namespace bench
