// The request line of the activation channel, the same on every system.
#include "activation_channel.h"

#include <algorithm>

namespace calend {

namespace {

// Tokens are short printable ASCII (Wayland compositors hand out UUID-like strings).
constexpr qsizetype kLongestToken = 256;

bool isTokenCharacter(char c)
{
    return c > ' ' && c <= '~';
}

} // namespace

std::optional<QByteArray> requestToken(QByteArrayView line)
{
    if (line == "show")
        return QByteArray();
    if (!line.startsWith("show "))
        return std::nullopt;
    const QByteArrayView token = line.sliced(5);
    if (token.isEmpty() || token.size() > kLongestToken ||
        !std::all_of(token.begin(), token.end(), isTokenCharacter))
        return std::nullopt;
    return token.toByteArray();
}

} // namespace calend
