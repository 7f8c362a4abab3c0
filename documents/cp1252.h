// The one place where Windows-1252 bytes become QString and back. Every text the
// program stores is Windows-1252; conversion happens here, at the documents' edge.
#pragma once

#include "storage/errors.h"

#include <functional>
#include <optional>
#include <QString>
#include <string>
#include <string_view>

namespace calend {

// Every byte maps to a character; the five bytes the code page leaves undefined
// (81, 8D, 8F, 90, 9D) map to the control characters of the same number.
QString fromCp1252(std::string_view bytes);

// The same characters as UTF-8, without a QString in between (for long texts away
// from the window's thread).
std::string cp1252ToUtf8(std::string_view bytes);

// A character outside the code page becomes "?".
std::string toCp1252(const QString &text);

// The characters of `text` that the code page cannot hold, each once, in the order they
// first appear (a character beyond the first plane as its surrogate pair): what the user
// is told cannot be stored. Empty when the whole text can be stored.
QString unencodableCharacters(const QString &text);

// The message of an error as the user reads it: the program's text from Windows-1252,
// the path with its real characters, the system's description from the locale's encoding.
QString errorMessage(const Error &error);
// Runs `action`; the message of the error that ended it (any other exception - out of
// memory, say - by its plain text), or nothing when it ran to its end.
std::optional<QString> failureOf(const std::function<void()> &action);

} // namespace calend
