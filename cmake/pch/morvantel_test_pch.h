// The test binaries' precompiled header: the app's plus the test frameworks.
#pragma once

#include "morvantel_pch.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
