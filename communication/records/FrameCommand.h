#pragma once

// Command byte of a frame (RequestData::command).
enum FrameCommand : unsigned char {
    CMD_READ = 0xB0,
    CMD_WRITE = 0xB7
};
