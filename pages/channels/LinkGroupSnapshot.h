#pragma once
// The curve engine's link groups of channels 1..17, group key to members in
// the group's order. Lets the window keep every group (input channels 9..17
// included) across a channel selection, which the 32-byte output table
// cannot carry.
#include <QList>
#include <QMap>

struct LinkGroupSnapshot {
    QMap<int, QList<int>> groups;

    static LinkGroupSnapshot take();
    // Replaces the engine's groups by the snapshot's.
    void restore() const;
    bool operator==(const LinkGroupSnapshot& other) const { return groups == other.groups; }
};
