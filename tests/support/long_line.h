// A line with no room to break: letters a to z over and over, no space.
#pragma once

#include <QString>

inline QString longLine(int length)
{
    QString line;
    line.reserve(length);
    for (int i = 0; i < length; ++i)
        line += QChar(u'a' + i % 26);
    return line;
}
