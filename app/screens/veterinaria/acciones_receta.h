#pragma once
// What can be done with the prescription of a consultation: print or save it as a PDF document, share the
// document, and its public link (made by the backend): sent through WhatsApp, copied, or revoked. No busy flag:
// pressing again while a request runs sends another. A link opens only as an https address (or "whatsapp:").
#include "core/navigation/widget_con_tareas.h"
#include "core/state/widget_ref.h"
#include "models/consulta_model.h"
#include "models/mascota_model.h"

#include <QString>

class QMenu;
class QPushButton;
class QToolButton;

class AccionesReceta : public WidgetConTareas {
    Q_OBJECT
public:
    AccionesReceta(ConsultaModel consulta, MascotaModel mascota, QWidget* parent = nullptr);

    // "Receta <pet> <dd-MM-yyyy>.pdf", the day of the attended time as the backend sent it.
    static QString nombreDeArchivo(const ConsultaModel& consulta, const MascotaModel& mascota);

    void imprimir();
    void compartir();
    // The public link: on the clipboard with `soloCopiar`, else its WhatsApp address opened.
    void enlace(bool soloCopiar = false);
    void anular();

    QPushButton* botonImprimir() const { return m_imprimir; }
    QPushButton* botonCompartir() const { return m_compartir; }
    QPushButton* botonWhatsapp() const { return m_whatsapp; }
    QToolButton* botonMas() const { return m_mas; }
    QMenu* menu() const { return m_menu; }

private:
    QString nombreDelNegocio();

    ConsultaModel m_consulta;
    MascotaModel m_mascota;
    QPushButton* m_imprimir;
    QPushButton* m_compartir;
    QPushButton* m_whatsapp;
    QToolButton* m_mas;
    QMenu* m_menu;
    WidgetRef m_ref{this};
};
