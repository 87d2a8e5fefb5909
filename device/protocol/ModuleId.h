#pragma once
// The amplifier's parameter ids. Pages and the device executor speak only in
// these; the module table turns them into the two frame address bytes.
#include <cstdint>

enum ModuleId : int {
    MODULE_FACTORY_RESET = 1,
    MODULE_OUTPUT_RESET = 2,
    RV278_System_Connect_Status = 3,
    MODULE_CHANNEL_DATA = 4,
    MODULE_MODE_FILE = 5,
    MODULE_MODE = 6,
    MODULE_EQ_RESET = 7,
    MODULE_FIRMWARE_VERSION = 9,
    MODULE_FIRMWARE_UPGRADE = 10,
    MODULE_DELAY_UNIT = 11,
    MODULE_MASTER_VOLUME = 12,
    MODULE_MASTER_MUTE = 13,
    MODULE_HIGH_PRIORITY_SOURCE = 14,
    MODULE_GAIN_HIGH_LEVEL = 15,
    MODULE_GAIN_BLUETOOTH = 16,
    MODULE_GAIN_USB = 17,
    MODULE_NOISE_THRESHOLD = 18,
    MODULE_EQ_MODE = 19,
    MODULE_HEARTBEAT = 21,
    MODULE_NOISE_AUTO = 24,
    MODULE_SOURCE_SELECT_2 = 25,
    MODULE_LINK_REF_FRONT = 29,
    MODULE_LINK_REF_MID = 30,
    MODULE_LINK_REF_REAR = 31,
    MODULE_LINK_WHOLE_CAR = 32,
    MODULE_LINK_TABLE = 33,
    MODULE_INPUT_FREE_LINK = 34,
    MODULE_SOURCE_MODE = 37,
    MODULE_LOW_PRIORITY_SOURCE = 38,
    RV278_System_DSPEnable = 39,
    MODULE_BRIDGE = 40,
    MODULE_NOISE_GATE = 41,
    MODULE_AUX_VERSION = 42,
    MODULE_DEVICE_INFO = 43,
    MODULE_ALL_FILE = 44,
    RV278_System_GetModeName = 45,
    RV278_System_Read_Channel_Name = 47,
    MODULE_SENSITIVITY = 48,
    MODULE_BT_PIN = 49,
    MODULE_POWER_ON_DELAY = 50,
    MODULE_SOURCE_ENABLE_BT = 51,
    MODULE_SOURCE_ENABLE_HIGH = 53,
    MODULE_SOURCE_ENABLE_LOW = 54,
    MODULE_SOURCE_ENABLE_OPTICAL = 55,
    MODULE_SOURCE_ENABLE_USB = 57,
    MODULE_SOURCE_VOLUME_BT = 58,
    MODULE_SOURCE_VOLUME_HIGH = 60,
    MODULE_SOURCE_VOLUME_LOW = 61,
    MODULE_SOURCE_VOLUME_OPTICAL = 62,
    MODULE_SOURCE_VOLUME_USB = 64,
    MODULE_ALL_CHANNEL_GAINS = 65,
    RV278_System_Read_Module_Pass_Data = 66,
    MODULE_BAND_SWITCH = 67,
    RV278_System_Read_Input_Module_Pass_Data = 68,
    MODULE_INPUT_BAND_SWITCH = 69,
    MODULE_PURE_PROCESSOR_SWITCH = 70,

    MODULE_CHANNEL_BASE = 71,
    MODULE_TONE = 802,

    MODULE_KGB_ECHO_SWITCH = 814,
    MODULE_KGB_ECHO_VOLUME = 815,
    MODULE_KGB_ECHO_DELAY = 816,
    MODULE_KGB_ECHO_ATTENUATION = 817,
    MODULE_KGB_REVERB_SWITCH = 818,
    MODULE_KGB_REVERB_VOLUME = 819,
    MODULE_KGB_DRY_SCALE = 820,
    MODULE_KGB_WET_SCALE = 821,
    MODULE_KGB_REVERB_TIME = 822,
    MODULE_KGB_HF_DAMPING = 823,
    MODULE_KGB_BASS_GAIN = 824,
    MODULE_KGB_DIRECT_VOLUME = 825,

    MODULE_COUNT = 826,
};

// Per-channel parameter, added to the channel's base id.
enum ChannelFunction : int {
    CH_ROUTE = 0,
    CH_MUTE = 1,
    CH_PHASE = 2,
    CH_GAIN = 3,
    CH_DELAY = 4,
    CH_HPF = 5,
    CH_LPF = 6,
    CH_EQ_BYPASS = 7,
    CH_EQ_BAND = 8,  // band n (1..31) is CH_EQ_BAND + n - 1
    CH_FREQ_TYPE = 39,
    CH_DELAY_LINK = 40,
    CH_DISTANCE = 41,
    CH_NAME = 42,
    CH_FUNCTION_COUNT = 43,
};

constexpr int kChannelCount = 17;
constexpr int kEqBandCount = 31;
// Ids whose channel byte moves to the input channels in the input view.
constexpr int kInputViewFirstId = MODULE_CHANNEL_BASE;
constexpr int kInputViewLastId = 798;

// Module id of function f of channel 1..17.
constexpr int channelModuleId(int channel, int function)
{
    return MODULE_CHANNEL_BASE + CH_FUNCTION_COUNT * (channel - 1) + function;
}

// Module id of tone band 0..2 (bass, mid, treble) of group 0..3.
constexpr int toneModuleId(int group, int band)
{
    return MODULE_TONE + 3 * group + band;
}
