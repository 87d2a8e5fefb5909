/*
 * Holds the shared mix table and turns a row into log text.
 */
#include "pages/delayroute/RouteRow.h"

#include <QStringList>

RouteRow RouteTable[kRouteTableRows];
const int RouteColumnBytes[kRouteMatrixColumns] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 16, 17, 20, 21};

QString routeRowDump(const RouteRow& row)
{
    struct Group {
        const char* label;
        int first;
        int last;
    };
    const Group groups[] = {{"H", 0, 7}, {"L", 8, 13}, {"B", 16, 17}, {"UD", 18, 19}, {"OPT", 20, 21}, {"USB", 26, 27}};
    QStringList items;
    for (const Group& g : groups) {
        items << QString::fromLatin1(g.label);
        // Byte 0xE4 gives "100 1": level 100, then the flag. Bytes 14, 15 and 22 to 25 belong to
        // no group and are left out.
        for (int b = g.first; b <= g.last; ++b)
            items << QString::number(row.bytes[b] & 0x7F) << QString::number(row.bytes[b] >> 7);
    }
    return items.join(' ');
}
