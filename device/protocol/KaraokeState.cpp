/*
 * Keeps one process-wide copy of the echo block, the reverb block and the direct volume behind a
 * single mutex. Values come in two ways: recordWrite changes one field chosen by module id,
 * recordBlock replaces a whole value chosen by channel code. Both return whether something was
 * stored, and a float that is not finite leaves the old value in place. The getters return copies,
 * so a caller holds a consistent snapshot after the lock is released.
 */
#include "device/protocol/KaraokeState.h"
#include "device/protocol/DeviceBytes.h"
#include "device/protocol/ModuleId.h"
#include <QMutex>
#include <QMutexLocker>
#include <cstring>

namespace {
// Not recursive: a method that holds it must not call another public method of the class, or the
// thread blocks itself.
QMutex g_lock;

// What the amplifier holds after power-up: both effects on, repeat ratio 30 %.
KgbEchoBlock startEcho()
{
    KgbEchoBlock b;
    b.echoSwitch = 1;
    b.attenuation = 30;
    return b;
}

KgbReverbBlock startReverb()
{
    KgbReverbBlock b;
    b.reverbSwitch = 1;
    return b;
}

KgbEchoBlock g_echo = startEcho();
KgbReverbBlock g_reverb = startReverb();
float g_direct = 0;

// p must hold at least sizeof(T) bytes. It may be unaligned, since memcpy copies bytewise.
template <typename T>
void take(T* field, const unsigned char* p)
{
    std::memcpy(field, p, sizeof(T));
}

// Stores a float only when it is a number (fields are packed: assign, never point).
template <typename Assign>
bool takeFloat(const unsigned char* p, Assign assign)
{
    float v;
    std::memcpy(&v, p, 4);
    if (!DeviceBytes::finite(v))
        return false;
    assign(v);
    return true;
}

// Both blocks carry their volume float at offset 1.
template <typename T>
bool takeBlock(T* field, const QByteArray& bytes)
{
    // Filled as a local first, so a short or non-finite block leaves the stored one untouched.
    T b;
    if (!DeviceBytes::copyBlock(bytes, &b) || !DeviceBytes::finite(DeviceBytes::floatAt(bytes, 1)))
        return false;
    *field = b;
    return true;
}
}  // namespace

KgbEchoBlock KaraokeState::echo()
{
    QMutexLocker l(&g_lock);
    return g_echo;
}

KgbReverbBlock KaraokeState::reverb()
{
    QMutexLocker l(&g_lock);
    return g_reverb;
}

float KaraokeState::directVolume()
{
    QMutexLocker l(&g_lock);
    return g_direct;
}

bool KaraokeState::recordWrite(int moduleId, const unsigned char* p)
{
    QMutexLocker l(&g_lock);
    switch (moduleId) {
    case MODULE_KGB_ECHO_SWITCH: take(&g_echo.echoSwitch, p); break;
    case MODULE_KGB_ECHO_VOLUME: return takeFloat(p, [](float v) { g_echo.volume = v; });
    // In the packed block delay sits at offset 5, so the value goes through an aligned local and
    // is assigned, not written through a uint16_t pointer.
    case MODULE_KGB_ECHO_DELAY: { uint16_t v; take(&v, p); g_echo.delay = v; break; }
    case MODULE_KGB_ECHO_ATTENUATION: take(&g_echo.attenuation, p); break;
    case MODULE_KGB_REVERB_SWITCH: take(&g_reverb.reverbSwitch, p); break;
    case MODULE_KGB_REVERB_VOLUME: return takeFloat(p, [](float v) { g_reverb.volume = v; });
    case MODULE_KGB_DRY_SCALE: take(&g_reverb.dryScale, p); break;
    case MODULE_KGB_WET_SCALE: { uint16_t v; take(&v, p); g_reverb.wetScale = v; break; }
    case MODULE_KGB_REVERB_TIME: take(&g_reverb.time, p); break;
    case MODULE_KGB_HF_DAMPING: take(&g_reverb.hfDamping, p); break;
    case MODULE_KGB_BASS_GAIN: take(&g_reverb.bassGain, p); break;
    case MODULE_KGB_DIRECT_VOLUME: return takeFloat(p, [](float v) { g_direct = v; });
    default: return false;
    }
    return true;
}

bool KaraokeState::recordBlock(int channelCode, const QByteArray& bytes)
{
    QMutexLocker l(&g_lock);
    switch (channelCode) {
    case 0xC0: return takeBlock(&g_echo, bytes);
    case 0xC1: return takeBlock(&g_reverb, bytes);
    case 0xC2: return bytes.size() >= 4
        && takeFloat(reinterpret_cast<const unsigned char*>(bytes.constData()), [](float v) { g_direct = v; });
    default: return false;
    }
}

void KaraokeState::reset()
{
    QMutexLocker l(&g_lock);
    g_echo = startEcho();
    g_reverb = startReverb();
    g_direct = 0;
}
