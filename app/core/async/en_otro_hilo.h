#pragma once
// Work a caller on the UI thread has handed to another thread and is still waiting for (an answer being read).
// Each such job holds an EnOtroHilo from its handing over until its caller has resumed, so a wait for "all that is
// ready" (the tests' pumping of events) can include what another thread is about to hand back.
class EnOtroHilo {
public:
    EnOtroHilo();
    ~EnOtroHilo();
    EnOtroHilo(const EnOtroHilo&) = delete;
    EnOtroHilo& operator=(const EnOtroHilo&) = delete;

    // How many are alive now, from any thread.
    static int enCurso();
};
