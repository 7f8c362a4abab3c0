// The platform the tests run on, for the rows of a data table whose expectation differs
// by platform: each platform's rows are written side by side in the one table, and the
// table holds those of the platform it runs on.
#pragma once

#include <QOperatingSystemVersion>

inline bool onWindows()
{
    return QOperatingSystemVersion::currentType() == QOperatingSystemVersion::Windows;
}
