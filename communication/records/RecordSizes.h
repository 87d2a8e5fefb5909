#pragma once

// Size of every payload, frame and reply area the records carry.
constexpr int RECORD_BUFFER_SIZE = 1025;
