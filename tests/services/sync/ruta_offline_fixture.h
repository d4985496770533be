#pragma once
// The ground of the offline road tests: a local database in a temporary folder, the REST client with its token,
// the secure store holding this device's id, a still clock, the business, and the real synchronisation cycle over
// them, against a fake backend that gives no answer at all until the test lets it answer. The test's repositories
// sit on the same ground (`api`, `sandbox`, `db`, `negocioActual()`, `clock`).
#include "core/offline/app_database.h"
#include "core/platform/fakes/fake_clock.h"
#include "services/sync/sync_service.h"
#include "support/async_test.h"
#include "support/fake_backend.h"
#include "support/secure_store_fakes.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

namespace ruta_offline_test {

inline const QDateTime kAhora(QDate(2025, 3, 10), QTime(9, 30, 0, 250), Qt::UTC);

class RutaOfflineTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        testing_support::esperar(sandbox.store->write(SecureStorageService::kDeviceId, QStringLiteral("dev-1")));
        api->setToken(QStringLiteral("tok-1"));
        backend.onPrefix("", "/", testing_support::FakeResponse::drop());
    }

    // From now on the backend answers: the pull brings no changes, and `operacion` answers each replayed write.
    void backendResponde(testing_support::FakeBackend::Handler operacion) {
        backend.on("GET", "/sync/pull",
                   testing_support::FakeResponse::json(
                       200, Json{{"changes", nullptr}, {"server_time", "2025-03-10T12:00:00+00:00"}}));
        backend.onMatch(
            [](const testing_support::FakeRequest& r) { return r.method == "POST" && r.path != "/sync/push"; },
            std::move(operacion));
    }

    std::function<std::optional<QString>()> negocioActual() {
        return [this] { return negocio; };
    }

    QTemporaryDir dir;
    testing_support::FakeBackend backend;
    testing_support::SecureStoreSandbox sandbox;
    FakeClock clock{kAhora};
    std::optional<QString> negocio = QStringLiteral("t-1");
    std::shared_ptr<AppDatabase> db =
        std::make_shared<AppDatabase>(DatabaseConnection::inFolder(dir.filePath("Documentos")));
    std::shared_ptr<ApiClient> api = std::make_shared<ApiClient>(backend.baseUrl());
    SyncService sync{db, api, sandbox.service(),
                     [this]() -> std::optional<SyncService::Sesion> { return SyncService::Sesion{negocio}; }};
};

}  // namespace ruta_offline_test
