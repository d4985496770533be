#pragma once
// A pet's record: its data and owner ("Ficha") and, for a user who may see the clinical history, its
// consultations, chronic medication, health book ("Vacunas") and studies, one tab each. The pencil "Editar
// ficha" (with "modificar_clientes") opens the pet form; "Nueva consulta" floats over the consultations tab of a
// living pet. The owner's row opens the owner's page through the registry. The tabs are rebuilt when the
// signed-in user changes; the other tabs' contents are built the first time they are selected.
#include "core/navigation/widget_con_tareas.h"
#include "core/platform/clock.h"
#include "core/state/state.h"
#include "core/widgets/boton_flotante.h"
#include "models/consulta_model.h"
#include "models/mascota_model.h"
#include "screens/comun/pagina_de_detalle.h"

#include <QString>

#include <array>
#include <optional>

class AreaRefrescable;
class AsyncPane;
class ListaDeFilas;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTabBar;
class QToolButton;

// The consultations tab: the pet's consultations in the backend's order; a row opens the consultation's view.
class ConsultasDeMascota : public WidgetConTareas {
    Q_OBJECT
public:
    explicit ConsultasDeMascota(QString mascotaId, QWidget* parent = nullptr);

    // A row's subtitle: the attended date and time, the veterinarian when known, the diagnosis when there is
    // one (on one line, cut with "…" past kLargoDelDiagnostico characters), joined by line breaks.
    static QString subtituloDe(const ConsultaModel& c);
    static constexpr int kLargoDelDiagnostico = 90;

    AsyncPane* panel() const { return m_panel; }
    ListaDeFilas* lista() const { return m_lista; }
    AreaRefrescable* area() const { return m_area; }
    const QList<ConsultaModel>& mostradas() const { return m_mostradas; }

    // The view of consultation `id`; when it closes the pet's consultations are read again.
    void ver(const QString& id);

private:
    void render(const QList<ConsultaModel>& consultas);

    WidgetRef m_ref{this};
    QString m_mascotaId;
    QList<ConsultaModel> m_mostradas;
    AsyncPane* m_panel;
    AreaRefrescable* m_area;
    ListaDeFilas* m_lista;
};

class MascotaScreen : public PaginaDeDetalle {
    Q_OBJECT
public:
    explicit MascotaScreen(QString mascotaId, QWidget* parent = nullptr);

    // The muted line under the name: the description, the age and, for a deceased pet, "Falleció el " and the
    // date, joined with " · ".
    static QString lineaDelEncabezado(const MascotaModel& m, const Clock& reloj);
    // "Macho" for "macho", "Hembra" for any other value; none when not entered.
    static std::optional<QString> sexoDe(const MascotaModel& m);

    const QString& mascotaId() const { return m_mascotaId; }
    const std::optional<MascotaModel>& mascota() const { return m_mascota; }
    QToolButton* accionEditar() const { return m_accionEditar; }
    QTabBar* pestanas() const { return m_pestanas; }
    QPushButton* botonConsulta() const { return m_botonConsulta; }
    // The identification tab as last drawn (nullptr before the pet loads).
    QWidget* ficha() const { return m_ficha; }
    // What tab `indice` (1 to 4) holds, once it was selected; nullptr otherwise.
    QWidget* contenido(int indice) const;

    // "Editar ficha": the pet form; when it closes the pet is read again.
    void editar();
    // "Nueva consulta": the form; then both the consultations and the pet are read again, and a saved
    // consultation opens in its view.
    void nuevaConsulta();

    static constexpr int kPestanaConsultas = 1;

private:
    QWidget* construirPestanas();
    void construirBotonConsulta();
    void alCambiarMascota(const AsyncValue<MascotaModel>& valor);
    void actualizarPestanas();
    void mostrarPestana(int indice);
    void actualizarBoton();
    void renderFicha();
    QWidget* construirEncabezado(const MascotaModel& m);
    QWidget* construirAlerta(const MascotaModel& m);
    QWidget* construirCeldas(const MascotaModel& m);
    QWidget* construirDueno(const DuenoModel& d);

    QString m_mascotaId;
    std::optional<MascotaModel> m_mascota;
    bool m_clinica = false;
    bool m_puedeEditar = false;

    QToolButton* m_accionEditar;
    QTabBar* m_pestanas;
    QStackedWidget* m_paginas;
    QScrollArea* m_desplazamientoFicha;
    QWidget* m_ficha = nullptr;
    std::array<QWidget*, 4> m_contenidos{};
    BotonFlotante* m_botonConsulta;
};
