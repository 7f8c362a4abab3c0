/*
 * Turns Windows-1252 bytes into QString or UTF-8 and back, and caught errors into text for the
 * user. Decoding looks up one character per byte, so it cannot fail; encoding reads whole
 * characters through characterAt and gives "?" where byteForChar finds no byte. The listing of
 * unencodable characters goes through the same two helpers, so it names what encoding would lose.
 * Nothing is remembered between calls.
 */
#include "cp1252.h"

#include "storage/errors.h"

#include <array>
#include <QList>

namespace calend {

namespace {

// 0x80..0x9F; the rest of the code page is Latin-1.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char16_t charForByte(unsigned char byte)
{
    // Outside 0x80..0x9F the byte is its own code point: 0xE9 gives U+00E9, while 0x80 reads entry
    // 0 and gives U+20AC.
    return byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : char16_t(byte);
}

constexpr char kNoByte = '?';

char byteForChar(char32_t ch)
{
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
        return static_cast<char>(ch);
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        // The table holds U+0081 at index 1, so that character goes back to byte 0x81: bytes the
        // code page leaves undefined survive a round trip.
        if (kHighControls[i] == ch)
            return static_cast<char>(0x80 + i);
    }
    return kNoByte;
}

// The character at `i` (a surrogate pair counts as one) and how many QChars it takes.
char32_t characterAt(const QString &text, qsizetype i, qsizetype &length)
{
    const char16_t unit = text[i].unicode();
    // A high surrogate without its low half is taken alone; it has no byte, so it is stored as
    // "?".
    if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        length = 2;
        return QChar::surrogateToUcs4(text[i], text[i + 1]);
    }
    length = 1;
    return unit;
}

bool isEncodable(char32_t ch)
{
    // A real "?" must be let through first, as byteForChar gives the same byte for it as for a
    // failure.
    return ch == U'?' || byteForChar(ch) != kNoByte;
}

} // namespace

QString fromCp1252(std::string_view bytes)
{
    // One byte makes one QChar, so the size is exact and the loop fills each position left
    // uninitialized here.
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char byte : bytes)
        *out++ = QChar(charForByte(static_cast<unsigned char>(byte)));
    return text;
}

std::string cp1252ToUtf8(std::string_view bytes)
{
    std::string utf8;
    utf8.reserve(bytes.size() + bytes.size() / 8);
    for (const char byte : bytes) {
        const char16_t ch = charForByte(static_cast<unsigned char>(byte));
        if (ch < 0x80) {
            utf8.push_back(static_cast<char>(ch));
        } else if (ch < 0x800) {
            // Two bytes: U+00E9 becomes C3 A9.
            utf8.push_back(static_cast<char>(0xC0 | (ch >> 6)));
            utf8.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
        } else {
            // Three bytes are enough, as no table entry exceeds 0xFFFF: U+20AC becomes E2 82 AC.
            utf8.push_back(static_cast<char>(0xE0 | (ch >> 12)));
            utf8.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
            utf8.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
        }
    }
    return utf8;
}

std::string toCp1252(const QString &text)
{
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    qsizetype length = 1;
    // A character beyond the first plane is one character, so one "?".
    for (qsizetype i = 0; i < text.size(); i += length)
        bytes.push_back(byteForChar(characterAt(text, i, length)));
    return bytes;
}

QString unencodableCharacters(const QString &text)
{
    QString found;
    QList<char32_t> seen;
    qsizetype length = 1;
    for (qsizetype i = 0; i < text.size(); i += length) {
        const char32_t ch = characterAt(text, i, length);
        if (isEncodable(ch) || seen.contains(ch))
            continue;
        seen.append(ch);
        // Copied from the text rather than from ch, so that a surrogate pair keeps both halves.
        found += text.mid(i, length);
    }
    return found;
}

QString errorMessage(const Error &error)
{
    QString message = fromCp1252(error.text());
    if (!error.path().empty())
        message += QLatin1Char('"') + QString::fromStdU16String(error.path().u16string()) + QLatin1Char('"');
    if (!error.systemText().empty())
        message += (error.path().empty() ? QStringLiteral(": ") : QStringLiteral(". ")) +
                   QString::fromLocal8Bit(error.systemText());
    return message;
}

std::optional<QString> failureOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const Error &error) {
        return errorMessage(error);
    } catch (const std::exception &error) {
        // Anything thrown that is not a std::exception or an Error passes on to the caller.
        return QString::fromLatin1(error.what());
    }
    return std::nullopt;
}

} // namespace calend
