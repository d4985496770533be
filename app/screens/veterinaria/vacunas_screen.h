#pragma once
// "Vacunas": the vaccine and deworming doses the clinic has to apply soon ("Por aplicar") or should have applied
// already ("Atrasadas"), across all pets, for reminding the owners. The backend decides which doses belong to each
// list and sends, for an owner with a phone, a ready WhatsApp link; only an https or "whatsapp:" address is
// opened, anything else counts as no link. A row opens the pet's record. The choice is the only state kept. The
// lists are read afresh when the page opens (the home summary may hold an older one).
// Signed out, the page gives way to the sign-in page.
#include "core/state/state.h"
#include "models/dosis_pendiente_model.h"
#include "screens/comun/pagina_de_lista.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

class FilaDeLista;
class QPushButton;

class VacunasScreen : public PaginaDeLista {
    Q_OBJECT
public:
    explicit VacunasScreen(QWidget* parent = nullptr);

    // Overdue: the date lies before the start of the day of `ahora` (in the machine's zone).
    static bool vencida(const DosisPendienteModel& d, const QDateTime& ahora);
    // "Toca el 12/03/2025 · Marta Gómez"; "Tocaba el" when overdue; the owner only when known.
    static QString subtituloDe(const DosisPendienteModel& d, bool vencida);
    // The reminder link to open: only https (with a host) or "whatsapp:"; none for anything else.
    static std::optional<QUrl> enlaceDe(const DosisPendienteModel& d);
    static QString textoVacio(const QString& estado);

    QPushButton* segmento(const QString& estado) const;
    const QString& estado() const { return m_estado; }
    QList<FilaDeLista*> filas() const;

    // Choosing a segment: that list is shown (and loaded the first time).
    void elegir(const QString& estado);

private:
    QWidget* construirSegmentos();
    void observar();
    void rotular(const AsyncValue<DosisPendientesModel>& valor);
    FilaDeLista* filaDe(const DosisPendienteModel& d, const QDateTime& ahora, QWidget* padre);
    void avisar(const QUrl& enlace);
    QCoro::Task<void> recargar();

    std::optional<WidgetRef> m_refRotulos;
    QString m_estado = DosisPendientesModel::kPorVencer;
    QPushButton* m_porVencer;
    QPushButton* m_vencidas;
};
