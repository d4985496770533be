/*
 * Builds the shared clock on the first call and returns that same object afterwards.
 */
#include "core/platform/clock.h"

Clock& SystemClock::instance() {
    static SystemClock clock;
    return clock;
}
