// Finding rows of a table by words typed, ignoring case and accents: "acao" finds
// "Ação". Texts are Windows-1252 bytes, folded byte for byte (á à â ã ä -> a, ç -> c,
// capitals -> small letters); spaces, control bytes and the separator byte only part
// words.
#pragma once

#include "cell_table.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace calend {

// The folded form of one Windows-1252 byte.
char foldedByte(char byte);
// The text with every byte folded.
std::string foldedText(std::string_view text);
// The words of a search as typed (Windows-1252), folded; none for a blank search.
std::vector<std::string> searchWords(std::string_view typed);

// Whether the shown cells of `row` hold every word, anywhere and in any order.
bool rowHoldsWords(const CellTable &table, int row, const std::vector<std::string> &words);

// The folded text of a table's entry rows (below its heading rows), made once and then
// searched for each search typed: a search costs one pass over the text per word at
// most. It copies what it needs: the table may change afterwards, and the index then
// tells of the table as it was.
class RowSearchIndex
{
public:
    explicit RowSearchIndex(const CellTable &table);

    // The entry rows that hold every word, in table order (every entry row for none).
    std::vector<int> rowsHolding(const std::vector<std::string> &words) const;

    std::size_t textSize() const { return text_.size(); }

private:
    std::size_t rowStart(std::size_t entry) const { return entry == 0 ? 0 : rowEnds_[entry - 1]; }
    // The entries among `candidates` (all of them when null) whose text holds `word`.
    std::vector<std::size_t> entriesHolding(std::string_view word,
                                            const std::vector<std::size_t> *candidates) const;

    int firstRow_;
    // Each entry row's folded cells, each followed by a space.
    std::string text_;
    // Where each entry row's text ends in text_.
    std::vector<std::size_t> rowEnds_;
};

// The first place at or after `from` where `word` (not empty) starts in `text`, or npos.
std::size_t findWord(std::string_view text, std::size_t from, std::string_view word);

} // namespace calend
