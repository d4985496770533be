#pragma once
// The clinic records data of the screens: the repository (kept, following the shared REST client), the
// patients search text (kept for the application's life) and the records, each dropped when no screen
// watches it. The screens invalidate what a write changed.
#include "core/formato/paginated_response.h"
#include "core/state/state.h"
#include "models/adjunto_model.h"
#include "models/aplicacion_model.h"
#include "models/consulta_model.h"
#include "models/dosis_pendiente_model.h"
#include "models/dueno_model.h"
#include "models/mascota_model.h"
#include "models/medicacion_model.h"
#include "providers/base/api_client_provider.h"
#include "providers/del_repositorio.h"
#include "repositories/veterinaria_repository.h"
#include "services/veterinaria_api_service.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <utility>

inline const auto veterinariaRepositoryProvider =
    Provider<VeterinariaRepository>([](Ref& ref) {
        return VeterinariaRepository(VeterinariaApiService(ref.watchShared(apiClientProvider)));
    }).named(QStringLiteral("veterinariaRepository"));

// The text the owners list is searched with; the patients list sets the notifier's state after the typing
// pauses. Not cleared when that page closes.
class BusquedaPacientesNotifier : public Notifier<QString> {
public:
    QString build(Ref&) override { return QString(); }
};

inline const auto busquedaPacientesProvider =
    NotifierProvider<BusquedaPacientesNotifier>().named(QStringLiteral("busquedaPacientes"));

// The first page of owners for the current search text, loaded again when the text changes.
inline const auto duenosProvider =
    FutureProvider<PaginatedResponse<DuenoModel>>([](Ref& ref) {
        return delRepositorio(ref, veterinariaRepositoryProvider, &VeterinariaRepository::duenos,
                              std::optional<QString>(ref.watch(busquedaPacientesProvider)));
    })
        .autoDispose()
        .named(QStringLiteral("duenos"));

// Keyed by the owner's id.
inline const auto duenoProvider =
    FutureProviderFamily<DuenoModel, QString>([](Ref& ref, const QString& id) {
        return delRepositorio(ref, veterinariaRepositoryProvider, &VeterinariaRepository::dueno, id);
    })
        .autoDispose()
        .named(QStringLiteral("dueno"));

// Keyed by the pet's id.
inline const auto mascotaProvider =
    FutureProviderFamily<MascotaModel, QString>([](Ref& ref, const QString& id) {
        return delRepositorio(ref, veterinariaRepositoryProvider, &VeterinariaRepository::mascota, id);
    })
        .autoDispose()
        .named(QStringLiteral("mascota"));

// Keyed by the pet's id.
inline const auto consultasProvider =
    FutureProviderFamily<QList<ConsultaModel>, QString>([](Ref& ref, const QString& mascotaId) {
        return delRepositorio(ref, veterinariaRepositoryProvider, &VeterinariaRepository::consultas, mascotaId);
    })
        .autoDispose()
        .named(QStringLiteral("consultas"));

// Keyed by the consultation's id.
inline const auto consultaProvider =
    FutureProviderFamily<ConsultaModel, QString>([](Ref& ref, const QString& id) {
        return delRepositorio(ref, veterinariaRepositoryProvider, &VeterinariaRepository::consulta, id);
    })
        .autoDispose()
        .named(QStringLiteral("consulta"));

// Keyed by the pet's id.
inline const auto medicacionesProvider =
    FutureProviderFamily<QList<MedicacionModel>, QString>([](Ref& ref, const QString& mascotaId) {
        return delRepositorio(ref, veterinariaRepositoryProvider, &VeterinariaRepository::medicaciones, mascotaId);
    })
        .autoDispose()
        .named(QStringLiteral("medicaciones"));

// Keyed by the pet's id.
inline const auto aplicacionesProvider =
    FutureProviderFamily<QList<AplicacionModel>, QString>([](Ref& ref, const QString& mascotaId) {
        return delRepositorio(ref, veterinariaRepositoryProvider, &VeterinariaRepository::aplicaciones, mascotaId);
    })
        .autoDispose()
        .named(QStringLiteral("aplicaciones"));

// Keyed by the pet's id.
inline const auto adjuntosProvider =
    FutureProviderFamily<QList<AdjuntoModel>, QString>([](Ref& ref, const QString& mascotaId) {
        return delRepositorio(ref, veterinariaRepositoryProvider, &VeterinariaRepository::adjuntos, mascotaId);
    })
        .autoDispose()
        .named(QStringLiteral("adjuntos"));

// Keyed by the list choice: DosisPendientesModel::kPorVencer or kVencidas.
inline const auto dosisPendientesProvider =
    FutureProviderFamily<DosisPendientesModel, QString>([](Ref& ref, const QString& estado) {
        return delRepositorio(ref, veterinariaRepositoryProvider, &VeterinariaRepository::dosisPendientes, estado);
    })
        .autoDispose()
        .named(QStringLiteral("dosisPendientes"));
