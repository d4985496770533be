#pragma once
// Test double of AppLifecycle: resume() emits resumed().
#include "core/platform/app_lifecycle.h"

class FakeAppLifecycle : public AppLifecycle {
    Q_OBJECT
public:
    using AppLifecycle::AppLifecycle;
    void resume() { emit resumed(); }
};
