#pragma once
// Which output pairs are bridged: pair p = 0..3 is CH(2p+1)/CH(2p+2),
// non-zero = bridged. The title bar writes the process-wide record from the
// bridge dialog; the strip set reads it.
constexpr int kBridgePairCount = 4;

struct BridgeFlags {
    int pairs[kBridgePairCount] = {};

    bool bridged(int pair) const { return pair >= 0 && pair < kBridgePairCount && pairs[pair] != 0; }
};

extern BridgeFlags g_bridgeFlags;
