/*
 * Keeps one process-wide atomic count; the destructor's release pairs with enCurso()'s acquire,
 * making earlier writes visible.
 */
#include "core/async/en_otro_hilo.h"

#include <atomic>

namespace {
std::atomic<int> g_enCurso{0};
}  // namespace

EnOtroHilo::EnOtroHilo() { g_enCurso.fetch_add(1, std::memory_order_relaxed); }

EnOtroHilo::~EnOtroHilo() { g_enCurso.fetch_sub(1, std::memory_order_release); }

int EnOtroHilo::enCurso() { return g_enCurso.load(std::memory_order_acquire); }
