/*
 * Folds Windows-1252 text through one 256-byte table, so that a plain byte search ignores case and
 * accents. Typed words and table rows must pass through the same fold, since findWord and the
 * comparisons below match exact bytes. The index joins the folded rows into one long string and
 * remembers where each ends; a search finds places in that string and turns them back into row
 * numbers. rowHoldsWords answers the same question for a single row without an index.
 */
#include "row_search.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace calend {

namespace {

constexpr unsigned char kWordBreak = ' ';
// How much of the text tells which word of a search is the rarest.
constexpr std::size_t kSampleBytes = std::size_t{256} * 1024;

// Windows-1252 letters with accents, by what they fold to.
constexpr std::array<std::pair<std::string_view, char>, 8> kAccented = {{
    {"\xC0\xC1\xC2\xC3\xC4\xC5\xE0\xE1\xE2\xE3\xE4\xE5\xAA", 'a'},
    {"\xC7\xE7", 'c'},
    {"\xC8\xC9\xCA\xCB\xE8\xE9\xEA\xEB", 'e'},
    {"\xCC\xCD\xCE\xCF\xEC\xED\xEE\xEF", 'i'},
    {"\xD1\xF1", 'n'},
    {"\xD2\xD3\xD4\xD5\xD6\xD8\xF2\xF3\xF4\xF5\xF6\xF8\xBA", 'o'},
    {"\xD9\xDA\xDB\xDC\xF9\xFA\xFB\xFC", 'u'},
    {"\xDD\xFD\xFF\x9F", 'y'},
}};

// Capitals without a plain letter of their own, and their small letters.
constexpr std::array<std::pair<unsigned char, unsigned char>, 6> kCapitals = {{
    {0x8A, 's'},
    {0x9A, 's'},
    {0x8E, 'z'},
    {0x9E, 'z'},
    {0x8C, 0x9C},
    {0xC6, 0xE6},
}};

// Built by overwriting: each byte first stands for itself, then the later steps replace letters
// and word breaks. Every byte folds to exactly one byte, so folding never changes a text's length
// or the offsets into it.
constexpr std::array<char, 256> makeFoldTable()
{
    std::array<char, 256> table{};
    for (unsigned byte = 0; byte < 256; ++byte)
        table[byte] = static_cast<char>(byte);
    for (unsigned byte = 'A'; byte <= 'Z'; ++byte)
        table[byte] = static_cast<char>(byte - 'A' + 'a');
    for (const auto &[letters, plain] : kAccented) {
        for (const char letter : letters)
            table[static_cast<unsigned char>(letter)] = plain;
    }
    // Some of these fold to a plain letter (0x8A and 0x9A both become 's'), others to their own
    // small form: 0xC6 becomes 0xE6, which stays as it is.
    for (const auto &[capital, small] : kCapitals)
        table[capital] = static_cast<char>(small);
    table[0xD0] = static_cast<char>(0xF0);
    table[0xDE] = static_cast<char>(0xFE);
    // What parts words: control bytes, spaces, the no-break space, the cell separator.
    for (unsigned byte = 0; byte <= ' '; ++byte)
        table[byte] = kWordBreak;
    table[0x7F] = kWordBreak;
    table[0xA0] = kWordBreak;
    table[0xA6] = kWordBreak;
    return table;
}

constexpr std::array<char, 256> kFold = makeFoldTable();

// Folds the bytes from `at` up to `end`, which is not included. The vector path must give what
// kFold gives for bytes below 0x80, or a text would fold differently by its length and neighbours.
void foldInPlace(char *at, const char *end)
{
#ifdef __SSE2__
    // Sixteen plain ASCII bytes at a time (most of a list): capitals to small letters,
    // control bytes to spaces; a run holding any other byte goes through the table.
    const __m128i beforeA = _mm_set1_epi8('A' - 1);
    const __m128i afterZ = _mm_set1_epi8('Z' + 1);
    const __m128i toSmall = _mm_set1_epi8('a' - 'A');
    const __m128i afterBreak = _mm_set1_epi8(static_cast<char>(kWordBreak + 1));
    const __m128i del = _mm_set1_epi8(0x7F);
    const __m128i wordBreak = _mm_set1_epi8(static_cast<char>(kWordBreak));
    for (; end - at >= 16; at += 16) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
        // The mask has a bit for each byte of 0x80 or more. Such bytes are negative in the signed
        // comparisons below and would pass for control bytes, so their whole run takes the table
        // instead.
        if (_mm_movemask_epi8(bytes) != 0) {
            for (char *byte = at; byte < at + 16; ++byte)
                *byte = kFold[static_cast<unsigned char>(*byte)];
            continue;
        }
        // SSE2 compares bytes only by strict less or greater, hence the bounds one outside the
        // range: '@' < byte < '['. Adding 32 where the mask is set turns 'A' (65) into 'a' (97).
        const __m128i capital = _mm_and_si128(_mm_cmpgt_epi8(bytes, beforeA), _mm_cmplt_epi8(bytes, afterZ));
        bytes = _mm_add_epi8(bytes, _mm_and_si128(capital, toSmall));
        const __m128i breaks = _mm_or_si128(_mm_cmplt_epi8(bytes, afterBreak), _mm_cmpeq_epi8(bytes, del));
        // Without a blend instruction in SSE2, the mask picks: a space where it is set, the byte
        // itself elsewhere.
        bytes = _mm_or_si128(_mm_andnot_si128(breaks, bytes), _mm_and_si128(breaks, wordBreak));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(at), bytes);
    }
#endif
    // The last bytes, fewer than 16, or the whole text where there is no SSE2.
    for (; at < end; ++at)
        *at = kFold[static_cast<unsigned char>(*at)];
}

} // namespace

char foldedByte(char byte)
{
    // The cast matters where char is signed: an accented byte would be a negative index.
    return kFold[static_cast<unsigned char>(byte)];
}

std::string foldedText(std::string_view text)
{
    std::string folded(text);
    foldInPlace(folded.data(), folded.data() + folded.size());
    return folded;
}

// Typing "  AÇÃO 12 " gives "acao" and "12". The words are never empty and hold no word break,
// which the searches below rely on; repeated words are kept.
std::vector<std::string> searchWords(std::string_view typed)
{
    const std::string folded = foldedText(typed);
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < folded.size()) {
        const std::size_t start = folded.find_first_not_of(static_cast<char>(kWordBreak), at);
        if (start == std::string::npos)
            break;
        // find gives npos, the largest size_t, when the last word runs to the end; min turns that
        // into the text's size.
        const std::size_t end = std::min(folded.find(static_cast<char>(kWordBreak), start), folded.size());
        words.emplace_back(folded.substr(start, end - start));
        at = end;
    }
    return words;
}

// The words must be folded already; only the row is folded here. No words at all match any row.
bool rowHoldsWords(const CellTable &table, int row, const std::vector<std::string> &words)
{
    std::string line;
    table.appendRowLine(row, line);
    foldInPlace(line.data(), line.data() + line.size());
    return std::all_of(words.begin(), words.end(),
                       [&line](const std::string &word) { return line.find(word) != std::string::npos; });
}

std::size_t findWord(std::string_view text, std::size_t from, std::string_view word)
{
    const std::size_t length = word.size();
    // Testing `from` first keeps the subtraction from wrapping below zero.
    if (length == 0 || from >= text.size() || text.size() - from < length)
        return std::string_view::npos;
    std::size_t at = from;
#ifdef __SSE2__
    // Sixteen places at a time: where the word's first and last bytes both are; only
    // those places compare the bytes between.
    const char *data = text.data();
    const __m128i first = _mm_set1_epi8(word.front());
    const __m128i last = _mm_set1_epi8(word.back());
    // The bound keeps the second load inside the text: with a word of 4 bytes and a text of 100,
    // the last block may start at 81, its loads ending at byte 100.
    for (; at + length - 1 + 16 <= text.size(); at += 16) {
        const __m128i starts = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + at));
        const __m128i ends = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + at + length - 1));
        auto found = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(starts, first), _mm_cmpeq_epi8(ends, last))));
        while (found != 0) {
            const std::size_t place = at + static_cast<std::size_t>(std::countr_zero(found));
            // Up to two bytes, the first and last are the whole word; the test also keeps length -
            // 2 from wrapping for a single byte.
            if (length <= 2 || std::memcmp(data + place + 1, word.data() + 1, length - 2) == 0)
                return place;
            // Clears the lowest set bit, so places are tried from left to right and the first
            // match is returned.
            found &= found - 1;
        }
    }
#endif
    // Places before `at` are ruled out by now; this covers the rest, too short for a full block.
    return text.find(word, at);
}

RowSearchIndex::RowSearchIndex(const CellTable &table) : firstRow_(table.fixedRows())
{
    const int rows = table.rowCount();
    if (firstRow_ >= rows)
        return;
    rowEnds_.reserve(static_cast<std::size_t>(rows - firstRow_));
    text_.reserve(table.storedTextSize() +
                  static_cast<std::size_t>(rows) * static_cast<std::size_t>(table.colCount()));
    for (int row = firstRow_; row < rows; ++row) {
        table.appendRowLine(row, text_);
        rowEnds_.push_back(text_.size());
    }
    // Folding after the ends are recorded is fine because it keeps every byte's position.
    foldInPlace(text_.data(), text_.data() + text_.size());
}

// Walks the places of the word and the candidates forward together, so candidates must be in
// ascending order; the result is too, with each entry once.
std::vector<std::size_t> RowSearchIndex::entriesHolding(std::string_view word,
                                                        const std::vector<std::size_t> *candidates) const
{
    std::vector<std::size_t> found;
    const std::size_t entries = rowEnds_.size();
    std::size_t next = 0; // the next entry (or candidate) not yet passed
    const auto entryAt = [&](std::size_t index) {
        return candidates ? (*candidates)[index] : index;
    };
    const std::size_t count = candidates ? candidates->size() : entries;
    std::size_t entry = 0; // walks forward to the entry holding a place
    while (next < count) {
        // Starting at the next candidate skips further places in an entry already found. The place
        // may still lie in an entry that is no candidate.
        const std::size_t place = findWord(text_, rowStart(entryAt(next)), word);
        if (place == std::string_view::npos)
            break;
        entry = std::max(entry, entryAt(next));
        // An end belongs to the following entry: with ends 5, 9 and 14, place 9 is in entry 2. The
        // walk stops in time because a place is always before the last end.
        while (rowEnds_[entry] <= place)
            ++entry;
        // The entries passed over hold no place of the word.
        while (next < count && entryAt(next) < entry)
            ++next;
        if (next < count && entryAt(next) == entry) {
            found.push_back(entry);
            ++next;
        }
    }
    return found;
}

std::vector<int> RowSearchIndex::rowsHolding(const std::vector<std::string> &words) const
{
    std::vector<std::size_t> entries;
    if (words.empty()) {
        entries.resize(rowEnds_.size());
        for (std::size_t index = 0; index < entries.size(); ++index)
            entries[index] = index;
    } else {
        // The rarest word first, judged by a sample of the text: the others are then
        // looked for only from the rows it was found in.
        const std::string_view sample = std::string_view(text_).substr(0, kSampleBytes);
        std::vector<std::pair<std::size_t, std::string_view>> byCount;
        for (const std::string &word : words) {
            std::size_t count = 0;
            // The order changes only the cost, not the rows found, so a rough count will do; a
            // word absent from the sample counts 0 and goes first.
            for (std::size_t at = findWord(sample, 0, word); at != std::string_view::npos;
                 at = findWord(sample, at + word.size(), word))
                ++count;
            byCount.emplace_back(count, word);
        }
        // On equal counts the longer word goes first: "silva" 40 times, "12" and "ana" 3 times
        // each are searched as "ana", "12", "silva".
        std::stable_sort(byCount.begin(), byCount.end(), [](const auto &a, const auto &b) {
            return a.first < b.first || (a.first == b.first && a.second.size() > b.second.size());
        });
        entries = entriesHolding(byCount.front().second, nullptr);
        for (std::size_t index = 1; index < byCount.size() && !entries.empty(); ++index)
            entries = entriesHolding(byCount[index].second, &entries);
    }
    // Entries count from the first row below the headings: with 2 heading rows, entry 5 is table
    // row 7.
    std::vector<int> rows(entries.size());
    for (std::size_t index = 0; index < entries.size(); ++index)
        rows[index] = firstRow_ + static_cast<int>(entries[index]);
    return rows;
}

} // namespace calend
