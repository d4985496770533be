#include "sesion/pending_tenant_selection.h"

#include <algorithm>
#include <utility>

namespace {
// Overwrites the characters when this is the only holder of the buffer (copies share it; the last one
// to go wipes it). Static and shared text is left alone.
void borrar(QString& texto) {
    if (texto.isEmpty() || !texto.isDetached()) return;
    std::fill_n(texto.data(), texto.size(), QChar(u'\0'));
    texto.clear();
}
}  // namespace

PendingPasswordSelection::PendingPasswordSelection(QString email, QString password, QList<TenantOption> tenants)
    : email(std::move(email)), password(std::move(password)), tenants(std::move(tenants)) {}

PendingPasswordSelection& PendingPasswordSelection::operator=(const PendingPasswordSelection& other) {
    if (this == &other) return *this;
    borrar(password);
    email = other.email;
    password = other.password;
    tenants = other.tenants;
    return *this;
}

PendingPasswordSelection& PendingPasswordSelection::operator=(PendingPasswordSelection&& other) noexcept {
    if (this == &other) return *this;
    borrar(password);
    email = std::move(other.email);
    password = std::move(other.password);
    tenants = std::move(other.tenants);
    return *this;
}

PendingPasswordSelection::~PendingPasswordSelection() { borrar(password); }

const QList<TenantOption>& tenantsOf(const PendingTenantSelection& seleccion) {
    return std::visit([](const auto& s) -> const QList<TenantOption>& { return s.tenants; }, seleccion);
}
