#pragma once
#include <cstdint>

// The input sources routed to one output channel: a set bit routes that source.
using RouteMask = uint32_t;

constexpr int kRouteColumns = 12;

// Bit of matrix column 0..11 (Hi-1..Hi-4, Low-1, Low-2, BT-L/R, OPT-L/R, USB-L/R).
constexpr int routeBitOfColumn(int column)
{
    return column < 4 ? column : column < 6 ? column + 4 : column < 8 ? column + 10 : column < 10 ? column + 12 : column + 14;
}
