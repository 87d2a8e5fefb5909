/*
 * Keeps three callables in function-local statics, built on first use, so a setter called early
 * never meets an unconstructed object. While a callable is empty, reads give false or a null
 * QString and a text to store is dropped.
 */
#include "device/DeviceEnvironment.h"

namespace {
std::function<bool()>& inputViewSource()
{
    static std::function<bool()> f;
    return f;
}
std::function<QString()>& firmwareSource()
{
    static std::function<QString()> f;
    return f;
}
std::function<void(const QString&)>& auxSink()
{
    static std::function<void(const QString&)> f;
    return f;
}
}  // namespace

bool DeviceEnvironment::inputView()
{
    // The test comes first because calling an empty std::function throws std::bad_function_call.
    return inputViewSource() ? inputViewSource()() : false;
}

QString DeviceEnvironment::expectedFirmwareVersion()
{
    return firmwareSource() ? firmwareSource()() : QString();
}

void DeviceEnvironment::storeAuxVersionText(const QString& text)
{
    if (auxSink())
        auxSink()(text);
}

void DeviceEnvironment::setInputViewSource(std::function<bool()> source)
{
    inputViewSource() = std::move(source);
}

void DeviceEnvironment::setFirmwareVersionSource(std::function<QString()> source)
{
    firmwareSource() = std::move(source);
}

void DeviceEnvironment::setAuxVersionSink(std::function<void(const QString&)> sink)
{
    auxSink() = std::move(sink);
}
