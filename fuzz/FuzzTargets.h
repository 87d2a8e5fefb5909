#pragma once
// The parsers of outside bytes, each behind one entry point that a libFuzzer
// target and the replay test both call. An entry point checks the outcome it
// can judge (FUZZ_CHECK aborts) and returns a short word naming it, which a
// seed or a recorded input may pin down in its file name ("name.<outcome>").
#include <cstddef>
#include <cstdint>

struct FuzzTarget {
    const char* name;
    const char* (*run)(const uint8_t* data, size_t size);
};

// All targets, ending with {nullptr, nullptr}.
const FuzzTarget* fuzzTargets();
const FuzzTarget* findFuzzTarget(const char* name);

// Entry points (fuzz/targets/*.cpp).
const char* fuzzStateBlocks(const uint8_t* data, size_t size);
const char* fuzzReplyDispatch(const uint8_t* data, size_t size);
const char* fuzzHidFraming(const uint8_t* data, size_t size);
const char* fuzzModeFile(const uint8_t* data, size_t size);
const char* fuzzArchiveExport(const uint8_t* data, size_t size);
const char* fuzzArchiveImport(const uint8_t* data, size_t size);
const char* fuzzFirmwarePackage(const uint8_t* data, size_t size);
const char* fuzzBootLoader(const uint8_t* data, size_t size);
const char* fuzzXmlDescription(const uint8_t* data, size_t size);
const char* fuzzPictureSlot(const uint8_t* data, size_t size);
const char* fuzzPictureDecode(const uint8_t* data, size_t size);
const char* fuzzDeviceReplies(const uint8_t* data, size_t size);
const char* fuzzStreamFraming(const uint8_t* data, size_t size);
const char* fuzzVersionCheck(const uint8_t* data, size_t size);
