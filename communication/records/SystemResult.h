#pragma once

// SystemData::type of a result sent back to the main window.
enum SystemResult : int {
    RESULT_CHANNEL_DATA = 1,       // index = channel 1..8, item = OutputChannelRecord copy
    RESULT_CONNECTION = 4,         // value = ConnectResult
    RESULT_DISCONNECTED = 5,
    RESULT_IMPORT_PROGRESS = 8,    // value = percent, -1 finished, -2 failed
    RESULT_EXPORT_PROGRESS = 9,    // value = percent, -1 finished, -2 failed
    RESULT_ALL_CHANNELS_READ = 10,
    RESULT_SHOW_LOADING = 11,
    RESULT_FIRMWARE = 14,          // value = -1 bad file, -2 block asked outside the image,
                                   // -3 cut by the link, -5 no answer of a known kind, -6 an ask
                                   // not told from a late answer, -7 one block asked for over
                                   // and over, 1 refused, else final status byte
    RESULT_SOURCE_VOLUME = 16,     // value = SourceType, value2.f = dB
    RESULT_SOURCE_SWITCH = 17,     // value = SourceType, flag = switch byte
    RESULT_CHANNEL_NAME = 18,      // index = channel 1..8, item = 20-byte name copy
    RESULT_MODE_FILE_SAVE_FAILED = 19,  // path = the mode file that could not be written
    RESULT_MODE_FILE_REFUSED = 20,      // path = the mode file not loaded: a value in it is not a finite number
    RESULT_MODE_FILE_UPLOAD_FAILED = 21, // path = the mode file the amplifier did not receive whole;
                                         // flag 1: its settings are read back
    RESULT_MODE_FILE_NOT_SENT = 22,      // path = a mode file shown in the pages, not sent: no amplifier connected
    RESULT_MODE_FILE_SENT = 23           // path = the mode file the amplifier acknowledged whole
};
