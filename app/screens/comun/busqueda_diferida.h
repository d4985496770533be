#pragma once
// The typing rule of the search boxes (articles, customers): every change cancels the pending timer; a text
// blank once trimmed clears the results at once; any other text is searched, as typed, once the wait has
// passed. Only the newest search's answer counts: an answer that a newer search, a clear or a choice has
// overtaken is dropped, so a slow answer for an older text never replaces what belongs to the box now.
#include "core/platform/timers.h"

#include <QString>

#include <chrono>
#include <functional>
#include <utility>

class BusquedaDiferida {
public:
    using Limpiar = std::function<void()>;
    using Buscar = std::function<void(const QString& texto)>;

    BusquedaDiferida(TimerSource& timers, std::chrono::milliseconds espera, Limpiar limpiar, Buscar buscar)
        : m_timers(timers), m_espera(espera), m_limpiar(std::move(limpiar)), m_buscar(std::move(buscar)) {}

    // A change the user made to the text.
    void alCambiar(const QString& texto) {
        m_pendiente.cancel();
        if (texto.trimmed().isEmpty()) {
            descartar();
            m_limpiar();
            return;
        }
        m_pendiente = m_timers.singleShot(m_espera, [this, texto] { m_buscar(texto); });
    }

    // Cancels the pending timer and leaves every answer in flight stale.
    void descartar() {
        m_pendiente.cancel();
        ++m_turno;
        m_enCurso = false;
    }
    void cancelarEspera() { m_pendiente.cancel(); }

    // A search starts: its turn, which overtakes every earlier one.
    int empezar() {
        m_enCurso = true;
        return ++m_turno;
    }
    // The search of `turno` ended; true when its answer still counts (the caller then applies it).
    bool terminar(int turno) {
        if (turno != m_turno) return false;
        m_enCurso = false;
        return true;
    }
    // The newest search is still running.
    bool buscando() const { return m_enCurso; }

private:
    TimerSource& m_timers;
    std::chrono::milliseconds m_espera;
    Limpiar m_limpiar;
    Buscar m_buscar;
    TimerHandle m_pendiente;
    int m_turno = 0;
    bool m_enCurso = false;
};
