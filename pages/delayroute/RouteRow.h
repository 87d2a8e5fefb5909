#pragma once
// One input channel's mix row, the payload of PAYLOAD_ROUTE_ROW: a byte per
// source slot, bit 7 the slot's on flag, bits 0..6 its level 0..100.
#include <QString>
#include <cstdint>

struct RouteRow {
    static constexpr int kSize = 28;
    uint8_t bytes[kSize] = {};
};
static_assert(sizeof(RouteRow) == RouteRow::kSize, "RouteRow is the wire layout");

constexpr int kRouteTableRows = 17;
constexpr int kRouteMatrixColumns = 14;

// The rows of the 17 input channels; GUI thread only.
extern RouteRow RouteTable[kRouteTableRows];
// Matrix column 0..13 -> the row byte it edits.
extern const int RouteColumnBytes[kRouteMatrixColumns];

// The row as the debug log shows it: level and on flag per named slot.
QString routeRowDump(const RouteRow& row);
