#pragma once
// The secure store of this user: the session's token, the device id and the other per-user secrets, read by the
// session and by every repository that keeps something for this machine.
#include "core/state/state.h"
#include "services/secure_storage_service.h"

// Over the current user's store and this machine's identifier (tests override it with a sandbox).
inline const auto secureStorageServiceProvider = Provider<SecureStorageService>([](Ref&) {
                                                     return SecureStorageService();
                                                 }).named(QStringLiteral("secureStorageService"));
