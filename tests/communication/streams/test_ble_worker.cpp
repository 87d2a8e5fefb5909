/*
 * Checks how a frame is cut for Bluetooth LE: pieces of at most 20 bytes, in order, that join up
 * to the original frame.
 */
#include "communication/streams/CommunicationBleWorker.h"

#include <QtTest>

class TestBleWorker : public QObject {
    Q_OBJECT
private slots:
    void bleFramesGoOutInPiecesOf20_data();
    void bleFramesGoOutInPiecesOf20();
};

void TestBleWorker::bleFramesGoOutInPiecesOf20_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<QList<int>>("pieces");
    QTest::newRow("45 bytes") << 45 << QList<int>{20, 20, 5};
    // An exact multiple of 20 must not end in an empty piece.
    QTest::newRow("two full pieces") << 40 << QList<int>{20, 20};
    QTest::newRow("short frame") << 8 << QList<int>{8};
    // An empty frame gives no pieces, not one empty piece.
    QTest::newRow("nothing") << 0 << QList<int>{};
}

void TestBleWorker::bleFramesGoOutInPiecesOf20()
{
    QFETCH(int, length);
    QFETCH(QList<int>, pieces);
    // Each byte holds its own index, so swapped, repeated or missing pieces show up when the
    // joined bytes are compared.
    QByteArray frame;
    for (int i = 0; i < length; ++i)
        frame += char(i);
    const QVector<QByteArray> out = CommunicationBleWorker::splitIntoPieces(frame);
    QCOMPARE(out.size(), pieces.size());
    QByteArray joined;
    for (int i = 0; i < out.size(); ++i) {
        QCOMPARE(out[i].size(), pieces[i]);
        joined += out[i];
    }
    QCOMPARE(joined, frame);
}

QTEST_GUILESS_MAIN(TestBleWorker)
#include "test_ble_worker.moc"
