#pragma once
// The business choice that a sign-in left open, and its holder. Never persisted.
#include "core/state/state.h"
#include "models/tenant_option.h"

#include <QList>
#include <QString>

#include <optional>
#include <variant>

// Left by a password sign-in. The password, as typed, is kept only so that the chosen business can be
// sent with a second "/login"; it lives only as long as the choice is pending and its text is wiped when
// the last copy of the choice goes away. Never log it.
struct PendingPasswordSelection {
    PendingPasswordSelection(QString email, QString password, QList<TenantOption> tenants);
    PendingPasswordSelection(const PendingPasswordSelection&) = default;
    PendingPasswordSelection(PendingPasswordSelection&&) noexcept = default;
    PendingPasswordSelection& operator=(const PendingPasswordSelection& other);
    PendingPasswordSelection& operator=(PendingPasswordSelection&& other) noexcept;
    ~PendingPasswordSelection();

    QString email;
    QString password;
    QList<TenantOption> tenants;
};

// Left by a Google sign-in: the loopback listener's ticket.
struct PendingGoogleDesktopSelection {
    QString ticket;
    QList<TenantOption> tenants;
};

using PendingTenantSelection = std::variant<PendingPasswordSelection, PendingGoogleDesktopSelection>;

// The businesses to choose from, in the backend's order.
const QList<TenantOption>& tenantsOf(const PendingTenantSelection& seleccion);

class PendingTenantSelectionNotifier : public Notifier<std::optional<PendingTenantSelection>> {
public:
    std::optional<PendingTenantSelection> build(Ref&) override { return std::nullopt; }

    void set(std::optional<PendingTenantSelection> seleccion) { setState(std::move(seleccion)); }
    // The business-choice screen calls this when the user leaves it.
    void clear() { setState(std::nullopt); }
};

inline const auto pendingTenantSelectionProvider =
    NotifierProvider<PendingTenantSelectionNotifier>().named(QStringLiteral("pendingTenantSelection"));
