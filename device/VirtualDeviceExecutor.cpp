#include "device/VirtualDeviceExecutor.h"

VirtualDeviceExecutor::VirtualDeviceExecutor(QObject* parent) : QObject(parent) {}

// The descriptors belong to the concrete executor, which deletes them.
VirtualDeviceExecutor::~VirtualDeviceExecutor() = default;
