// Lets QCOMPARE print std::string values, with bytes outside printable ASCII escaped
// (table files hold Windows-1252 text and separator bytes).
#pragma once

#include <cstdio>
#include <QtTest>
#include <string>

namespace QTest {

template <> inline char *toString(const std::string &text)
{
    std::string shown = "\"";
    for (unsigned char c : text) {
        if (c >= 32 && c < 127 && c != '\\') {
            shown += static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            shown += escaped;
        }
    }
    shown += '"';
    return qstrdup(shown.c_str());
}

} // namespace QTest
