#pragma once
// The one shape of a repository: it derives publicly from its area's API service, so a call that adds nothing is
// the service's own method reached through the repository's name, never a forwarding method written again. The
// repository writes by hand only the methods that add a rule (an offline fallback, a queued write, this device's
// id read first, a refusal turned into a result); such a method hides the service's of the same name and reaches
// the plain request through `api()`.
//
//   // Every call is the service's: nothing more to write.
//   class ReportesRepository : public Repositorio<ReportesApiService> {
//   public:
//       using Repositorio::Repositorio;
//   };
//
//   // A method that adds a rule hides the service's and reaches it through api(): the conversion to a sale of
//   // quotes and delivery notes reads this device's id first (repositories/repositorio_con_venta.h).
//
// A service keeps nothing of a call once its request has started (core/network/rest.h), so the methods reached
// this way hold no reference to the repository while they run.
#include <utility>

template <typename Servicio>
class Repositorio : public Servicio {
public:
    explicit Repositorio(Servicio servicio) : Servicio(std::move(servicio)) {}

    // The service itself: its plain requests, also those a method of the repository hides.
    const Servicio& api() const noexcept { return *this; }
};
