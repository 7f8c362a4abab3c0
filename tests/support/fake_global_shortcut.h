// The desktop-wide key, pressed by the test: what the window does with it, without
// grabbing a key of the desktop the tests run on.
#pragma once

#include "system/global_shortcut.h"

struct FakeGlobalShortcut : calend::GlobalShortcut
{
    int enabled = 0;
    // Why the desktop refuses the key; empty: it takes it.
    QString refusal;

    void enable() override
    {
        ++enabled;
        if (!refusal.isEmpty())
            emit unavailable(refusal);
    }
    void press() { emit activated(QByteArray()); }
};
