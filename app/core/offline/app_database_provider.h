#pragma once
// The one AppDatabase of the application, over the user's Documents folder. Created at its first read, kept
// while the container lives, and closed when the container disposes it. Tests override it with a database
// over a temporary folder:
//     appDatabaseProvider.overrideWithValue(std::make_shared<AppDatabase>(DatabaseConnection::inFolder(dir)))
#include "core/offline/app_database.h"
#include "core/state/state.h"

#include <memory>

inline const auto appDatabaseProvider = Provider<AppDatabase>([](Ref& ref) {
    auto db = std::make_shared<AppDatabase>();
    std::weak_ptr<AppDatabase> weak = db;
    ref.onDispose([weak] {
        if (auto d = weak.lock()) d->close();
    });
    return db;
});
