#pragma once
// What the notifications page and the low-stock report share: their frame (the plain page bar and, under
// it, an area that refreshes on a pull, its content centred at most 820 wide), the empty-state block, and
// the rows and cards that open another page when tapped.
#include "core/theme/app_theme.h"
#include "core/state/state.h"
#include "core/widgets/area_refrescable.h"

#include <QAbstractButton>
#include <QColor>
#include <QCoro/QCoroTask>
#include <QMargins>

class BarraDePagina;
class QVBoxLayout;

namespace avisos {

inline constexpr int kAnchoMaximo = 820;

struct Marco {
    BarraDePagina* barra;
    AreaRefrescable* area;
};

// Lays out `pagina`: the bar titled `titulo`, then the refreshing area holding `contenido` centred.
Marco armar(QWidget* pagina, const QString& titulo, QWidget* contenido, AreaRefrescable::Accion refrescar);

// An icon in `color`, a bold title and a centred line: what a page shows when it has nothing to list.
QWidget* bloqueVacio(const QString& icono, AppTheme::Color color, const QString& titulo, const QString& texto);

// A vertical layout set on `w`, with these margins and spacing.
QVBoxLayout* columna(QWidget* w, const QMargins& margenes, int espacio);

// `nuevo` in place of `viejo` in `capa` (at the top when `viejo` is null); the old one goes at once from view and is
// deleted later, as a render may come while one of its children handles an event.
void reemplazar(QVBoxLayout* capa, QWidget*& viejo, QWidget* nuevo);

// A card or row that opens something: a pointer cursor, keyboard focus, and the layer that darkens it
// under the pointer and while pressed (drawn by pintarCapa in the subclass's paintEvent).
class Tocable : public QAbstractButton {
    Q_OBJECT
public:
    explicit Tocable(QWidget* parent = nullptr);

protected:
    void pintarCapa(QPainter& p, const QRectF& r, qreal radio) const;
};

namespace detalle {
template <typename T>
QCoro::Task<void> esperarSinFallo(QCoro::Task<T> tarea) {
    try {
        co_await std::move(tarea);
    } catch (...) {
        // The failure stays in the provider, and the page shows it from there.
    }
}
}  // namespace detalle

// Refreshes `provider` and ends when its new value (or failure) has arrived: the pull-to-refresh action.
template <ProviderLike P>
QCoro::Task<void> refrescarYEsperar(WidgetRef& ref, const P& provider) {
    return detalle::esperarSinFallo(ref.refresh(provider));
}

}  // namespace avisos
