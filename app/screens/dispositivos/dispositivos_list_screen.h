#pragma once
// The business's devices that opened a cash register: their state, deactivating or reactivating one, and
// closing the open register of a device that is no longer available (a lost or broken computer).
#include "core/state/state.h"
#include "models/caja_model.h"
#include "models/dispositivo_model.h"
#include "screens/comun/pagina_de_lista.h"

#include <QList>
#include <QTime>

#include <exception>

class QLabel;
class QPushButton;

// One device: avatar, name, state line and the one action that fits it. Every action reads the device as
// it was when the row was drawn; what follows an await is skipped once the row is gone.
class DispositivoTile : public QWidget {
    Q_OBJECT
public:
    explicit DispositivoTile(DispositivoModel dispositivo, QWidget* parent = nullptr);

    const DispositivoModel& dispositivo() const { return m_dispositivo; }
    QLabel* titulo() const { return m_titulo; }
    QLabel* subtitulo() const { return m_subtitulo; }
    QPushButton* boton() const { return m_boton; }

    static QString textoDeTitulo(const DispositivoModel& d);
    static QString textoDeSubtitulo(const DispositivoModel& d);
    static QString textoDeBoton(const DispositivoModel& d);
    // The name the remote close uses: "nombre", or "este dispositivo".
    static QString nombreEnCierre(const DispositivoModel& d);
    static QString textoDeConfirmacion(const DispositivoModel& d);
    // "Caja de <nombre> cerrada: sin diferencia." and the like, from the closed register's difference.
    static QString textoDeCierre(const DispositivoModel& d, const CajaModel& cerrada);
    static QString formatHora(QTime t);
    // "No se pudo actualizar: " and the backend's message for a request error; the error's own text otherwise.
    static QString textoDeError(const std::exception_ptr& error);

    void cambiarEstado();
    void cerrarCaja();

private:
    void mostrarError(const std::exception_ptr& error);

    WidgetRef m_ref{this};
    DispositivoModel m_dispositivo;
    QLabel* m_titulo;
    QLabel* m_subtitulo;
    QPushButton* m_boton;
};

class DispositivosListScreen : public PaginaDeLista {
    Q_OBJECT
public:
    explicit DispositivosListScreen(QWidget* parent = nullptr);

    QList<DispositivoTile*> filas() const;
};
