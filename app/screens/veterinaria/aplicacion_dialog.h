#pragma once
// "Registrar aplicación": what was applied to a pet (a vaccine or a deworming), the product, the batch, the day it
// was applied (today or earlier), the day of the next dose (today or later) and remarks.
#include "core/json/json.h"
#include "core/widgets/dialog_host.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QMetaType>
#include <QString>

#include <optional>

class CampoDesplegable;
class CampoFecha;
class CampoTexto;
class QPushButton;

// What the dialog answers on "Guardar", as typed.
struct RegistroDeAplicacion {
    QString tipo;
    QString producto;
    QString lote;
    QDate aplicadaEl;
    std::optional<QDate> proximaDosis;
    QString observaciones;

    bool sinProducto() const { return producto.trimmed().isEmpty(); }
    // "tipo", "producto" trimmed, "lote", "aplicada_el", "proxima_dosis", "observaciones", in this order.
    Json toJson() const;
};
Q_DECLARE_METATYPE(RegistroDeAplicacion)

class AplicacionDialog : public DialogCard {
    Q_OBJECT
public:
    // `hoy`: the day applied it starts with, the last one it takes, and the first one of a next dose.
    explicit AplicacionDialog(QDate hoy, QWidget* parent = nullptr);

    // Shown over the window of `desde`: what was typed on "Guardar"; none when closed in any other way.
    static QCoro::Task<std::optional<RegistroDeAplicacion>> mostrar(QWidget* desde, QDate hoy);

    RegistroDeAplicacion registro() const;

    CampoDesplegable* tipo() const { return m_tipo; }
    CampoTexto* producto() const { return m_producto; }
    CampoTexto* lote() const { return m_lote; }
    CampoFecha* aplicadaEl() const { return m_aplicada; }
    CampoFecha* proximaDosis() const { return m_proxima; }
    CampoTexto* observaciones() const { return m_observaciones; }
    QPushButton* botonGuardar() const { return m_guardar; }

private:
    QDate m_hoy;
    QString m_codigo;
    QDate m_fecha;
    std::optional<QDate> m_proximaFecha;
    CampoDesplegable* m_tipo;
    CampoTexto* m_producto;
    CampoTexto* m_lote;
    CampoFecha* m_aplicada;
    CampoFecha* m_proxima;
    CampoTexto* m_observaciones;
    QPushButton* m_guardar;
};
