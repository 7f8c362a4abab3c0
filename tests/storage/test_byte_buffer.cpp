// The buffer file reads and edited rows keep their bytes in.
#include "storage/byte_buffer.h"

#include <QtTest>
#include <string>

// Resizing is checked through the bytes that must survive it, copying through changes to one
// buffer that must not show in another.
class TestByteBuffer : public QObject
{
    Q_OBJECT

private slots:
    void resizeKeepsTheBytesBefore_data();
    void resizeKeepsTheBytesBefore();
    void copiesOwnTheirBytes();
};

void TestByteBuffer::resizeKeepsTheBytesBefore_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("firstResize"); // -1: none
    QTest::addColumn<int>("newSize");
    QTest::newRow("grows past twice its size") << 5 << -1 << 100;
    QTest::newRow("grows a little") << 64 << -1 << 65;
    QTest::newRow("shrinks") << 64 << -1 << 3;
    // Going down to 1 byte and back to 64 promises only the first byte; the other 63 are not
    // compared.
    QTest::newRow("shrinks, then grows within its memory") << 64 << 1 << 64;
    QTest::newRow("grows twice") << 10 << 15 << 40;
    QTest::newRow("from nothing") << 0 << -1 << 10;
}

void TestByteBuffer::resizeKeepsTheBytesBefore()
{
    QFETCH(int, size);
    QFETCH(int, firstResize);
    QFETCH(int, newSize);
    std::string text;
    for (int i = 0; i < size; ++i)
        text += static_cast<char>('a' + i % 26);

    calend::ByteBuffer buffer(text);
    if (firstResize >= 0) {
        buffer.resize(static_cast<std::size_t>(firstResize));
        // After growing from 10 to 15 the text stays at 10 bytes, since the 5 new ones have no
        // known value. After shrinking it is cut along with the buffer.
        text.resize(std::min(text.size(), buffer.size())); // what stays set
    }
    buffer.resize(static_cast<std::size_t>(newSize));
    QCOMPARE(buffer.size(), std::size_t(newSize));
    // Bytes past this length were never set by the test, so only the common start is compared.
    const std::size_t kept = std::min(text.size(), buffer.size());
    QCOMPARE(buffer.view().substr(0, kept), std::string_view(text).substr(0, kept));
}

void TestByteBuffer::copiesOwnTheirBytes()
{
    calend::ByteBuffer original(std::string_view("Site n\xFAmero 1\xA6"));
    calend::ByteBuffer copy = original;
    copy.data()[0] = 'X';
    QCOMPARE(original.view(), std::string_view("Site n\xFAmero 1\xA6"));
    QCOMPARE(copy.view(), std::string_view("Xite n\xFAmero 1\xA6"));

    calend::ByteBuffer assigned;
    assigned = original;
    // Emptying the source after the assignment shows that the target does not lean on the source's
    // bytes.
    original.clear();
    QVERIFY(original.empty());
    QCOMPARE(assigned.view(), std::string_view("Site n\xFAmero 1\xA6"));
}

QTEST_APPLESS_MAIN(TestByteBuffer)
#include "test_byte_buffer.moc"
