// The start-with-the-session entry, kept in memory: what the parameters page and the
// window do with it, without the desktop's autostart folder or the registry.
#pragma once

#include "system/autostart_entry.h"

#include <string>

struct FakeAutostart : calend::AutostartEntry
{
    bool entry = false;  // whether the session starts the program now
    std::string failure; // what writing and removing fail with; empty: they work
    int writes = 0;
    int removals = 0;

    std::string write() override
    {
        ++writes;
        if (failure.empty())
            entry = true;
        return failure;
    }
    std::string remove() override
    {
        ++removals;
        if (failure.empty())
            entry = false;
        return failure;
    }
    bool present() override { return entry; }
};
