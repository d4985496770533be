#pragma once
// A pet's health book, a tab of its record: the vaccines and dewormings applied, in the backend's order, each with
// its product, day, batch and the day of the next dose ("(pasada)" once that day is gone). "Registrar" adds one
// through a dialog; a row's delete button removes one after a question. After each write the list is read again.
#include "models/aplicacion_model.h"
#include "screens/veterinaria/pestana_de_tratamiento.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

class LibretaSanitaria : public PestanaDeTratamiento<AplicacionModel> {
    Q_OBJECT
public:
    explicit LibretaSanitaria(QString mascotaId, QWidget* parent = nullptr);

    // Whether the next dose fell before `inicioDelDia` (the start of the day the tab is drawn on).
    static bool dosisPasada(const AplicacionModel& a, const QDateTime& inicioDelDia);
    // The lines under a row's title: type and day; the next dose; the batch (those there are).
    static QStringList lineasDe(const AplicacionModel& a, const QDateTime& inicioDelDia);
    // The row's glyph: a vaccine, or an insect for any other type.
    static QString iconoDe(const AplicacionModel& a);
    // "<product>, aplicada el <day>. Usalo solo si se cargó por error."
    static QString textoDeBorrado(const AplicacionModel& a);

    QPushButton* botonRegistrar() const { return boton(); }

    // "Registrar": the dialog, then the new application sent when it has a product.
    void agregar();
    // The row's "Borrar": asked, then deleted.
    void borrar(const AplicacionModel& aplicacion);

private:
    void antesDeLasFilas() override;
    QWidget* filaDe(const AplicacionModel& a, QWidget* padre) override;

    QDateTime m_inicioDeHoy;  // of the showing being built
};
