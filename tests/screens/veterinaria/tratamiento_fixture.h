/*
 * Adds to the clinic fixture the steps shared by tests of a tab that shows one pet. A test opens
 * the tab with abrirTab, which pushes it for pet "m-1" and waits until its panel leaves the
 * loading page; it then reads the rows, answers the dialogs and looks up in the fake backend what
 * was sent. The routes a tab asks for must be set on the backend before it opens, because the wait
 * ends only with the load.
 */
#pragma once
// The health book and chronic medication tabs over the fake backend: a pet's lists, its dialogs driven as a
// person would, and what was sent.
#include "veterinaria_fixture.h"

#include "core/widgets/async_pane.h"
#include "core/widgets/campo_desplegable.h"
#include "core/widgets/estado_vacio.h"
#include "core/widgets/lista_de_filas.h"
#include "core/widgets/selector_de_fecha.h"
#include "screens/comun/fila_de_lista.h"
#include "screens/veterinaria/campos.h"

#include <QCalendarWidget>
#include <QPushButton>

namespace tratamiento_test {

using namespace veterinaria_test;

class TratamientoFixture : public VeterinariaFixture {
protected:
    template <typename Tab>
    Tab* abrirTab(std::optional<UserModel> u = duena()) {
        abrir(std::move(u));
        auto* t = empujar(new Tab(QStringLiteral("m-1")));
        esperarCarga(t);
        return t;
    }
    template <typename Tab>
    void esperarCarga(Tab* t) {
        EXPECT_TRUE(esperarHasta([&] { return t->panel()->pagina() != AsyncPane::Pagina::cargando; }));
        procesarEventos();
    }
    // The rows shown, in order.
    template <typename Tab>
    static QList<FilaDeLista*> filasDe(Tab* t) {
        QList<FilaDeLista*> r;
        for (FilaDeLista* f : t->lista()->tarjeta()->template findChildren<FilaDeLista*>())
            if (f->isVisibleTo(t->lista()->tarjeta())) r << f;
        return r;
    }
    // The date picker of `campo`, answered with `fecha`.
    void elegirFecha(CampoFecha* campo, QDate fecha) {
        campo->elegir();
        procesarEventos();
        auto* selector = dialogo<SelectorDeFecha>();
        ASSERT_NE(selector, nullptr);
        selector->calendario()->setSelectedDate(fecha);
        tocar(hijo<QPushButton>(selector, "aceptar"));
    }
    static void elegirItem(CampoDesplegable* d, int indice) {
        // In Qt, setCurrentIndex does not emit activated, which is kept for a choice by the user,
        // so the signal is emitted by hand for slots connected to it.
        d->setCurrentIndex(indice);
        emit d->activated(indice);
    }
    void cancelar(DialogCard* d) {
        ASSERT_NE(d, nullptr);
        tocar(hijo<QPushButton>(d, "cancelar"));
    }
    std::optional<Json> cuerpoEnviado(const QByteArray& metodo, const QString& ruta) {
        // Gives the last request to the route, or nullopt if none came in time. When an earlier
        // one is already there it returns at once, without waiting for a newer.
        if (!esperarHasta([&] { return !backend.requestsTo(metodo, ruta).isEmpty(); })) return std::nullopt;
        return backend.requestsTo(metodo, ruta).constLast().json();
    }
    int pedidos(const QByteArray& metodo, const QString& ruta) const {
        return int(backend.requestsTo(metodo, ruta).size());
    }
};

}  // namespace tratamiento_test
