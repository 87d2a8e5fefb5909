<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
    <context>
        <name>DialogUpgrade</name>
        <message>
            <source>升级失败!</source>
            <translation>Update failed!</translation>
        </message>
        <message>
            <source>升级设备无法打开，放大器正在引导程序中等待。&#10;请允许访问该设备（安装设备规则），然后重新插拔放大器，升级将继续；或再次点击升级。</source>
            <translation>The amplifier&apos;s boot loader could not be opened (no access to its USB device). The amplifier is waiting in its boot loader.&#10;Give this user access to it (install the device rule), then unplug and plug in the amplifier: the update goes on. Or press Upgrade again.</translation>
        </message>
    </context>
</TS>
