// Link groups of the curve data manager: each case forms groups with
// setLinkGroup (in the order written), runs one operation and compares every
// channel's group and every group's member list.
#include "eq/CurveData.h"
#include "eq/CurveDataManager.h"
#include "eq/EQPointInfo.h"

#include <QtTest>

namespace {

// The cases all work on this one instance, so whatever init() does not reset carries over from one
// case to the next.
CurveDataManager* mgr() { return CurveDataManager::instance(); }

// "3:3,5,7 1:1,2" -> groups formed in that order.
void formGroups(const QString& layout)
{
    // Each word is a group number, a colon and its members. Channels join one at a time from left
    // to right, which fixes the member order the expected strings rely on.
    for (const QString& group : layout.split(' ', Qt::SkipEmptyParts)) {
        const int g = group.section(':', 0, 0).toInt();
        for (const QString& c : group.section(':', 1).split(',', Qt::SkipEmptyParts))
            mgr()->setLinkGroup(c.toInt(), g);
    }
}

// Takes an operation name and up to two numbers. QFAIL returns from this function alone, so after
// an unknown name the caller still goes on to its comparisons.
void run(const QString& op)
{
    // value() yields an empty string past the end of the list, which converts to 0;
    // "clearLinkGroups" therefore runs with a and b both 0.
    const QStringList w = op.split(' ');
    const int a = w.value(1).toInt();
    const int b = w.value(2).toInt();
    if (w[0] == "unlinkChannel")
        mgr()->unlinkChannel(a);
    else if (w[0] == "setLinkGroup")
        mgr()->setLinkGroup(a, b);
    else if (w[0] == "rekeyGroup")
        mgr()->rekeyGroup(a);
    else if (w[0] == "unlinkPair")
        mgr()->unlinkPair(a, b);
    else if (w[0] == "clearLinkGroups")
        mgr()->clearLinkGroups();
    else if (w[0] == "createChannelCurveData")
        mgr()->createChannelCurveData(a);
    else
        QFAIL("unknown operation");
}

// Groups come out in ascending number, but members keep the manager's own order. Comparing the
// string therefore checks join order too: "9:9,10,7" is not the same as "9:7,9,10".
QString describeGroups()
{
    QStringList out;
    for (int g = 1; g <= 17; ++g) {
        const QList<int> members = mgr()->groupChannels(g);
        if (members.isEmpty())
            continue;
        QStringList m;
        for (int c : members)
            m << QString::number(c);
        out << QString("%1:%2").arg(g).arg(m.join(','));
    }
    return out.join(' ');
}

// Unlinked channels (group 0) are left out, so an empty string means that no channel is linked.
QString describeChannels()
{
    QStringList out;
    for (int c = 1; c <= 17; ++c) {
        if (mgr()->linkGroup(c) != 0)
            out << QString("%1>%2").arg(c).arg(mgr()->linkGroup(c));
    }
    return out.join(' ');
}

}  // namespace

// The channels are built once and live through all cases. init() resets groups, selection and
// frequency types but not band values or freezing, so cases that edit bands have to use channels
// and bands whose leftovers do not disturb another case.
class TestLinkGroups : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void operations_data();
    void operations();
    void absentChannels();
    void propagation();
    void sameFreqTypeFollowsSelection();
    void copyBands();
    void recreateKeepsPointers();
};

void TestLinkGroups::initTestCase()
{
    // Gives each channel 33 bands: the two filters plus keys 1 to 31. recreateKeepsPointers counts
    // on that total.
    for (int c = 1; c <= 17; ++c) {
        mgr()->createChannelCurveData(c);
        CurveData* cd = mgr()->curveData(c);
        cd->addBand(BAND_KEY_LPF, BAND_KIND_LPF);
        cd->addBand(BAND_KEY_HPF, BAND_KIND_HPF);
        for (int k = 1; k <= 31; ++k)
            cd->addBand(k, BAND_KIND_EQ);
    }
}

// Runs before each data row as well as before each plain case, so every row forms its groups from
// nothing. Type 5 is also what a re-created channel is expected to return to.
void TestLinkGroups::init()
{
    mgr()->clearLinkGroups();
    mgr()->setCurrentChannel(1);
    for (int c = 1; c <= 17; ++c)
        mgr()->setFreqType(c, 5);
}

void TestLinkGroups::operations_data()
{
    QTest::addColumn<QString>("groups");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("channelsAfter");  // channel>group of every linked channel
    QTest::addColumn<QString>("groupsAfter");    // group:members of every non-empty group

    // A group is numbered after one of its channels. With 3 gone, the first remaining member, 5,
    // lends its number and 7 follows it.
    QTest::newRow("unlink the key renumbers the rest")
        << "3:3,5,7" << "unlinkChannel 3" << "5>5 7>5" << "5:5,7";
    QTest::newRow("unlink a middle member")
        << "3:3,5,7" << "unlinkChannel 5" << "3>3 7>3" << "3:3,7";
    // One channel left alone is no group, so both members end up unlinked whichever of them
    // leaves.
    QTest::newRow("unlink from a pair dissolves it (key)")
        << "3:3,5" << "unlinkChannel 3" << "" << "";
    QTest::newRow("unlink from a pair dissolves it (other)")
        << "3:3,5" << "unlinkChannel 5" << "" << "";
    QTest::newRow("unlink an unlinked channel")
        << "3:3,5" << "unlinkChannel 9" << "3>3 5>3" << "3:3,5";
    QTest::newRow("leave a pair with group 0")
        << "3:3,5" << "setLinkGroup 5 0" << "" << "";
    // Joining first leaves the old group. That dissolves the pair and frees channel 3, and then 5
    // enters group 3 by itself. The result is a group of one whose number is not among its
    // members.
    QTest::newRow("rejoin the own group moves to the end, pair dissolves")
        << "3:3,5" << "setLinkGroup 5 3" << "5>3" << "3:5";
    // Here two members remain while 3 is out, so the group survives; 3 comes back at the end of
    // the list and the number stays 3.
    QTest::newRow("rejoin in a group of three")
        << "3:3,5,7" << "setLinkGroup 3 3" << "3>3 5>3 7>3" << "3:5,7,3";
    // The newcomer is appended, so 7 stands behind 9 and 10 despite its lower number.
    QTest::newRow("join another group")
        << "3:3,5,7 9:9,10" << "setLinkGroup 7 9" << "3>3 5>3 7>9 9>9 10>9" << "3:3,5 9:9,10,7";
    // Only the number changes from 3 to 5; the member order stays as it was.
    QTest::newRow("rekey to the selected channel")
        << "3:3,5,7" << "rekeyGroup 5" << "3>5 5>5 7>5" << "5:3,5,7";
    QTest::newRow("rekey by the key changes nothing")
        << "3:3,5,7" << "rekeyGroup 3" << "3>3 5>3 7>3" << "3:3,5,7";
    QTest::newRow("rekey an unlinked channel")
        << "3:3,5,7" << "rekeyGroup 8" << "3>3 5>3 7>3" << "3:3,5,7";
    // Both channels leave, but the key 3 remains, so nothing is renumbered.
    QTest::newRow("unlink a bridged pair inside a group")
        << "3:3,1,2,5" << "unlinkPair 1 2" << "3>3 5>3" << "3:3,5";
    QTest::newRow("unlink a bridged pair that is the group")
        << "1:1,2" << "unlinkPair 1 2" << "" << "";
    // The key leaves together with its partner, and 4, the first of the remaining two, gives the
    // group its new number.
    QTest::newRow("unlink a bridged pair, rest renumbered")
        << "1:1,2,4,6" << "unlinkPair 1 2" << "4>4 6>4" << "4:4,6";
    // Each group loses one member and is settled separately: 7 and 8 are renumbered to 7, while 9
    // is left alone and becomes unlinked.
    QTest::newRow("unlink a bridged pair from two groups")
        << "1:1,7,8 2:2,9" << "unlinkPair 1 2" << "7>7 8>7" << "7:7,8";
    QTest::newRow("clear every group")
        << "1:1,2 5:5,6,7" << "clearLinkGroups" << "" << "";
    // Has the same outcome as "unlinkChannel 3": the remaining members are renumbered to 5.
    QTest::newRow("creating a channel again takes it out of its group")
        << "3:3,5,7" << "createChannelCurveData 3" << "5>5 7>5" << "5:5,7";
}

void TestLinkGroups::operations()
{
    QFETCH(QString, groups);
    QFETCH(QString, op);
    QFETCH(QString, channelsAfter);
    QFETCH(QString, groupsAfter);
    formGroups(groups);
    run(op);
    QCOMPARE(describeChannels(), channelsAfter);
    QCOMPARE(describeGroups(), groupsAfter);
    // Every listed member names its group; linked channels agree with lists.
    for (int c = 1; c <= 17; ++c) {
        const int g = mgr()->linkGroup(c);
        if (g != 0)
            QVERIFY(mgr()->groupChannels(g).contains(c));
        // A linked channel's list includes the channel itself and equals its group's list, order
        // included; an unlinked channel gets an empty list.
        QCOMPARE(mgr()->linkedChannels(c), g == 0 ? QList<int>() : mgr()->groupChannels(g));
    }
}

void TestLinkGroups::absentChannels()
{
    // Channels 1 to 17 exist, so 18 is absent. The answer -1 sets a missing channel apart from an
    // unlinked one, which gives 0. The other lookups answer with an empty list, 0, false or a null
    // pointer.
    QCOMPARE(mgr()->linkGroup(18), -1);
    QCOMPARE(mgr()->linkedChannels(18), QList<int>());
    QCOMPARE(mgr()->groupChannels(40), QList<int>());
    QCOMPARE(mgr()->freqType(0), 0);
    QVERIFY(!mgr()->sameFreqType(18));
    QVERIFY(!mgr()->bandInfo(18, 1));
    QVERIFY(!mgr()->bandInfo(1, 32));
    QCOMPARE(mgr()->firstEmptyGroup(), 1);
    mgr()->setLinkGroup(18, 3);  // nothing happens
    QCOMPARE(mgr()->groupChannels(3), QList<int>());
    // After a clear, a group can be formed again.
    formGroups("4:4,6");
    QCOMPARE(mgr()->linkedChannels(6), QList<int>({4, 6}));
    // Group 4 is in use now, but 1 is still the lowest number without members.
    QCOMPARE(mgr()->firstEmptyGroup(), 1);
}

void TestLinkGroups::propagation()
{
    // Channels 3, 5 and 7 are linked and 9 stays outside, which lets one update show who follows
    // and who does not.
    formGroups("3:3,5,7");
    QCOMPARE(mgr()->linkedChannels(7), QList<int>({3, 5, 7}));
    QCOMPARE(mgr()->linkedChannels(9), QList<int>());
    mgr()->freezeBand(7, 12);  // no propagation of freezing
    QVERIFY(mgr()->curveData(7)->bandPoint(12)->isFrozen());
    QVERIFY(!mgr()->curveData(5)->bandPoint(12)->isFrozen());

    CurveInfo info;
    info.freq = 1234;
    info.gain = -4;
    info.q = 2;
    // The edit is made on 5, which is not the key, so it shows that any member can lead. Channel 3
    // follows, while channel 9 and the neighbouring band 11 must stay at 0.
    mgr()->updateBand(5, 12, info);
    QCOMPARE(mgr()->bandInfo(5, 12)->freq, 1234.f);
    QCOMPARE(mgr()->bandInfo(3, 12)->freq, 1234.f);
    QCOMPARE(mgr()->bandInfo(7, 12)->freq, 0.f);  // frozen member ignores it
    QCOMPARE(mgr()->bandInfo(9, 12)->freq, 0.f);
    QCOMPARE(mgr()->bandInfo(3, 11)->freq, 0.f);
    // init() does not undo freezing, so the band is released here for later cases.
    mgr()->unfreezeBand(7, 12);
}

void TestLinkGroups::sameFreqTypeFollowsSelection()
{
    // After init() channel 1 is selected with type 5, so type 2 on channel 4 differs until channel
    // 1 gets it as well.
    mgr()->setFreqType(4, 2);
    QVERIFY(!mgr()->sameFreqType(4));
    mgr()->setFreqType(1, 2);
    QVERIFY(mgr()->sameFreqType(4));
    // The selected channel is the one compared with.
    mgr()->setFreqType(6, 3);
    mgr()->setFreqType(8, 3);
    // With 6 selected the comparison is against type 3: channel 8 matches, and channel 4, still at
    // 2, no longer does.
    mgr()->setCurrentChannel(6);
    QCOMPARE(mgr()->currentChannel(), 6);
    QVERIFY(mgr()->sameFreqType(8));
    QVERIFY(!mgr()->sameFreqType(4));
}

void TestLinkGroups::copyBands()
{
    CurveInfo info;
    info.freq = 500;
    info.gain = 3;
    info.q = 1;
    mgr()->updateBand(10, 31, info);
    // The same struct is reused, so gain 3 and q 1 from the first band go along into the filter
    // band.
    info.filterType = EQ_HPF_24;
    info.freq = 90;
    mgr()->updateBand(10, BAND_KEY_HPF, info);
    mgr()->copyBands(10, 11);
    QCOMPARE(mgr()->bandInfo(11, 31)->freq, 500.f);
    QCOMPARE(mgr()->bandInfo(11, BAND_KEY_HPF)->filterType, int32_t(EQ_HPF_24));
    // The case never sets info.kind, so this checks that after the update and the copy the band
    // still has the kind it was added with.
    QCOMPARE(mgr()->bandInfo(11, BAND_KEY_HPF)->kind, int32_t(BAND_KIND_HPF));
}

void TestLinkGroups::recreateKeepsPointers()
{
    // Replacing a model or a band resets it in place: pointers held by the
    // graph stay valid.
    CurveData* before = mgr()->curveData(12);
    // Both addresses are taken before the re-creation. Afterwards the objects must be the same
    // ones, while frequency, freezing and frequency type are back at their defaults.
    EQPointInfo* band = before->bandPoint(4);
    CurveInfo info;
    info.freq = 700;
    info.q = 1;
    mgr()->updateBand(12, 4, info);
    mgr()->freezeBand(12, 4);
    mgr()->setFreqType(12, 1);
    mgr()->createChannelCurveData(12);
    QCOMPARE(mgr()->curveData(12), before);
    QCOMPARE(before->bandPoint(4), band);
    QCOMPARE(band->curveInfo()->freq, 0.f);
    QVERIFY(!band->isFrozen());
    QCOMPARE(mgr()->freqType(12), 5);
    before->addBand(BAND_KEY_HPF, BAND_KIND_HPF);
    // Adding a band under a key already present replaces it, so the count stays at 2 + 31 = 33.
    QCOMPARE(before->bandCount(), 33);
}

QTEST_GUILESS_MAIN(TestLinkGroups)
#include "test_linkgroups.moc"
