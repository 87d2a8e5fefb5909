#pragma once

// The amplifier's code of an input source (system record, mode files).
enum SourceType : int {
    SOURCE_TYPE_BLUETOOTH = 0,
    SOURCE_TYPE_MASTER = 1,  // no source of its own; the master volume in mode files
    SOURCE_TYPE_HIGH = 2,
    SOURCE_TYPE_LOW = 3,
    SOURCE_TYPE_OPTICAL = 4,
    SOURCE_TYPE_USB = 5,
};
