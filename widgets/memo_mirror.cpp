#include "memo_mirror.h"

#include "memo_text.h"

#include <algorithm>
#include <QTextBlock>
#include <QTextDocument>

namespace calend {

namespace {

// Pieces read in one idle turn: a few milliseconds, so a key pressed meanwhile waits little.
constexpr int kPiecesPerTurn = 64;

} // namespace

MemoMirror::MemoMirror(QTextDocument &document, int pieceLength)
    : document_(document), pieceLength_(std::max(pieceLength, 2))
{
    idle_.setInterval(0);
    connect(&idle_, &QTimer::timeout, this, [this] { readOn(false); });
    connect(&document_, &QTextDocument::contentsChange, this, &MemoMirror::changed);
    readAllFromScratch();
}

int MemoMirror::documentLength() const
{
    return document_.characterCount() - 1; // without the closing paragraph mark
}

void MemoMirror::readAllFromScratch()
{
    pieces_.clear();
    read_ = 0;
    length_ = documentLength();
    readOn(false);
}

void MemoMirror::readOn(bool all)
{
    int end = all ? length_ : std::min(length_, read_ + kPiecesPerTurn * pieceLength_);
    // Never between the halves of a surrogate pair: each piece must read on its own.
    if (end < length_ && document_.characterAt(end - 1).isHighSurrogate())
        ++end;
    std::vector<Piece> more = read(read_, end);
    pieces_.insert(pieces_.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    read_ = end;
    if (complete())
        idle_.stop();
    else if (!idle_.isActive())
        idle_.start();
}

std::function<QString()> MemoMirror::take()
{
    if (!complete())
        readOn(true);
    return [pieces = pieces_, length = length_] {
        QString text;
        text.reserve(length + length / 32); // room for the CR of most line breaks
        for (const Piece &piece : pieces)
            text += piece.text;
        return text;
    };
}

// One walk over the blocks of the range, as memoText() reads them, cut into pieces of
// even length: one keystroke more does not leave a piece of one character.
std::vector<MemoMirror::Piece> MemoMirror::read(int from, int to) const
{
    std::vector<Piece> pieces;
    const int length = to - from;
    if (length <= 0)
        return pieces;
    const int count = (length + pieceLength_ - 1) / pieceLength_;
    int position = from; // the next position to read
    int start = from;    // where the open piece starts
    QString text;        // the open piece, as stored
    const auto closeAt = [&] {
        return from + static_cast<int>(static_cast<qint64>(length) *
                                       (static_cast<qint64>(pieces.size()) + 1) / count);
    };
    const auto closeIfDone = [&] {
        if (position >= closeAt()) {
            pieces.push_back({position - start, withStoredLineBreaks(text)});
            text.clear();
            start = position;
        }
    };
    for (QTextBlock block = document_.findBlock(from); block.isValid() && position < to;
         block = block.next()) {
        const QString chars = block.text();
        QStringView left = QStringView(chars).first(std::min<qsizetype>(chars.size(), to - block.position()));
        left = left.sliced(std::min<qsizetype>(left.size(), position - block.position()));
        while (!left.isEmpty()) {
            qsizetype take = std::min<qsizetype>(left.size(), closeAt() - position);
            if (take < left.size() && left[take - 1].isHighSurrogate())
                ++take;
            text += left.first(take);
            left = left.sliced(take);
            position += static_cast<int>(take);
            closeIfDone();
        }
        // The break after the block: none where the next block goes on with its line.
        if (position < to && position == block.position() + chars.size()) {
            const QTextBlock next = block.next();
            if (!next.isValid() || !continuesLine(next))
                text += QStringLiteral("\r\n");
            ++position;
            closeIfDone();
        }
    }
    return pieces;
}

// Qt reports a change as a range of positions removed and added at `position`; a
// format change is one removed and added alike. The piece before the change is read
// again too: a line break's stored form depends on the block after it. What lies past
// the pieces read so far is read in its turn. When the counts do not add up, all is
// read again.
void MemoMirror::changed(int position, int removed, int added)
{
    const int newLength = documentLength();
    const int from = std::clamp(position - 1, 0, length_);
    const int oldEnd = std::clamp(position + removed, from, length_);
    const int newEnd = std::clamp(position + added, from, newLength);
    if (length_ - (oldEnd - from) + (newEnd - from) != newLength) {
        readAllFromScratch();
        return;
    }
    length_ = newLength;
    if (from >= read_) {
        if (!complete() && !idle_.isActive())
            idle_.start();
        return;
    }
    // The pieces that hold [from, oldEnd]: a change at a piece's end touches the next.
    auto first = pieces_.begin();
    int firstStart = 0;
    while (first != pieces_.end() && firstStart + first->length <= from) {
        firstStart += first->length;
        ++first;
    }
    auto last = first;
    int lastEnd = firstStart;
    while (last != pieces_.end() && lastEnd <= oldEnd) {
        lastEnd += last->length;
        ++last;
    }
    if (oldEnd >= read_) {
        // Reaching past what was read: read on from the first piece touched.
        pieces_.erase(first, pieces_.end());
        read_ = firstStart;
        readOn(false);
        return;
    }
    const int readEnd = lastEnd - oldEnd + newEnd;
    std::vector<Piece> fresh = read(firstStart, readEnd);
    first = pieces_.erase(first, last);
    pieces_.insert(first, std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
    read_ += newEnd - oldEnd;
}

} // namespace calend
